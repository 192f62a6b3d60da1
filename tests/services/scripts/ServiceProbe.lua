-- A level script that uses the event bus, the typed messenger and the timers the way content
-- does: it registers in awake with its own table as target and drops everything in ondestroy.
heard = {}

local function note(s) heard[#heard + 1] = s end

function OnPing(tbl, evt)
    note("ping:" .. tostring(evt.data) .. ":" .. tostring(tbl == Me))
    if evt.data == "reply" then EventMgr.Instance:Send("EvtB", "from script") end
end

function OnAnim(tbl, evt) note("anim:" .. evt.data) end

function OnSay(text) note("say:" .. text) end

function OnTick(owner)
    note("tick:" .. tostring(owner == Me))
end

function awake()
    Me = _ENV
    local bus = EventMgr.Instance
    bus:Reg("EvtPing", OnPing, Me)
    bus:Reg("EvtPing", OnPing, {})  -- the same function again: ignored
    bus:Reg("EvtAnimEvt", OnAnim, Me)
    LuaMessenger.AddListenerWithString("Say", OnSay)
    task = Timer.Instance:AddTimerTask(0.5, OnTick, Me, 2)
    forever = Timer.Instance:AddTimerTask(0.25, OnTick, Me)
end

function StopForever() Timer.Instance:StopTimer(forever) end

function ondestroy()
    EventMgr.Instance:UnRegAll(Me)
    Timer.Instance:ClearAll(Me)
    LuaMessenger.RemoveListenerWithString("Say", OnSay)
end

-- A small level as content writes one: the script component binds Play_FGO, Item_FGO and
-- Slot_FGO; the level wires them through LuaCall and cleans up after itself.
log = {}
local function note(s) log[#log + 1] = s end

function OnScore(self, evt)
    note("score:" .. tostring(evt.data) .. ":" .. tostring(self == Me))
end

function awake()
    Me = _ENV
    LuaCall.RegEvt("EvtA", OnScore, Me)
    LuaCall.SetText(transform, "Title", "Level 1")
    LuaCall.SetOptEvent(Play, "PointClick", function(btn)
        note("play:" .. btn.gameObject.name)
        LuaCall.SendEvt("EvtA", 10)
        LuaCall.SetWrongAreaPerform(Item, true, function() note("wrong") end)
    end, true)
end

function start()
    local copy = LuaCall.Clone(Item, Slot)
    copy.gameObject.name = "Copy"
    note("cloned:" .. LuaCall.GetChild(Slot, "Copy").gameObject.name)
    tick = LuaCall.AddTimer(0.5, function() note("tick") end, Me, 2)
end

function ondestroy()
    LuaCall.UnRegAll(Me)
    LuaCall.ClearTimer(Me)
    note("bye")
end

-- Maze level: hold the finger where the duck should go; it walks from way point to way point
-- and its ducklings follow its path. Every way point reached turns golden; the pond wins and
-- the level ends on the result panel. The duck cannot go wrong (the maze only lets it walk its
-- paths), so the stars come from the time it took: three within 20 s, two within 40 s.
local started

local function Won()
    local took = LuaCall.GetTime() - started
    local stars = took <= 20 and 3 or took <= 40 and 2 or 1
    print("maze: home " .. stars .. " stars")
    LuaCall.SetText(Hint, "", GetLang("maze_won"))
    LuaCall.SetFloatAndBreath(Pond, true, false)
    Demo.Praise(Pond)
    LuaCall.DelayCall(1.5, function() Demo.FinishLevel(stars) end)
end

function awake()
    LuaCall.SetText(Hint, "", GetLang("maze_hint"))
    local mover = Duck.gameObject:GetComponent("MazeMove")
    local chain = Duck.gameObject:GetComponent("QueueMove")
    chain:AddChild(Duckling1.gameObject)
    chain:AddChild(Duckling2.gameObject)
    mover:StopMoveAction(function(point)
        local name = point.gameObject.name
        print("maze: reached " .. name)
        LuaCall.HexadecimalColorToAim(point.gameObject.transform, "#FFD24A")
        if name == "P32" then
            mover:SetMoveState(false)
            Won()
        end
    end)
end

function start()
    LuaCall.RegOnClick(Back, function() Demo.BackToHall() end)
    started = LuaCall.GetTime()
    Demo.StartLevel("maze", Hint)
end

function ondestroy()
    print("maze: closed")
end

-- Maze level: hold the finger where the duck should go; it walks from way point to way point
-- and its ducklings follow its path. Every way point reached turns golden; the pond wins.
local function Won()
    print("maze: home")
    LuaCall.SetText(Hint, "", "The ducks are home!")
    LuaCall.SetFloatAndBreath(Pond, true, false)
    LuaCall.DelayCall(1.5, function() Demo.BackToHall() end)
end

function awake()
    LuaCall.SetText(Hint, "", "Lead the ducks to the pond")
    local mover = Duck.gameObject:GetComponent("MazeMove")
    local chain = Duck.gameObject:GetComponent("QueueMove")
    chain:AddChild(Duckling1.gameObject)
    chain:AddChild(Duckling2.gameObject)
    mover:StopMoveAction(function(point)
        local name = point.gameObject.name
        print("maze: reached " .. name)
        LuaCall.HexadecimalColorToAim(point.gameObject.transform, "FFD24A")
        if name == "P32" then
            mover:SetMoveState(false)
            Won()
        end
    end)
end

function ondestroy()
    print("maze: closed")
end

-- Tracing level: trace the number 2 in two strokes. The guide dots pulse along the figure and
-- the start arrow shows where each stroke begins; lifting early wipes the stroke. When both
-- strokes are done a star flies along the figure and the level goes back to the hall.
local strokes = 0

local function Won()
    print("trace: won")
    LuaCall.GuideForWrite(Guide, false)
    LuaCall.SetText(Hint, "", "Well done!")
    LuaCall.DelayCall(1.5, function() Demo.BackToHall() end)
end

-- The finger guide shows the first stroke once: from its start to its end.
local function ShowFinger()
    DoTw.DoNewFinger(Finger, LuaCall.GetWayPoint(Panel, 0, 0), LuaCall.GetWayPointEnd(Panel, 0), nil, Vector3(0, 0, 0))
end

function awake()
    LuaCall.SetText(Hint, "", "Trace the number 2")
    LuaCall.GuideForWrite(Guide, true)
    ShowFinger()
    LuaCall.ActiveDrawPanel(Panel, Star, Won,
        function(points)
            strokes = strokes + 1
            print("trace: stroke " .. strokes .. " done")
        end,
        function()
            print("trace: lifted too early")
            ShowFinger()
        end,
        function() Star.gameObject:SetActive(true) end,
        0.08)
end

function ondestroy()
    print("trace: closed")
end

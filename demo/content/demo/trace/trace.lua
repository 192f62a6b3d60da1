-- Tracing level: trace the number 2 in two strokes. The guide dots pulse along the figure and
-- the start arrow shows where each stroke begins; lifting early wipes the stroke, with a gentle
-- "try again" and the finger guide once more. Each finished stroke is praised. When both
-- strokes are done a star flies along the figure and the level ends on the result panel with
-- three stars, one less for each early lift (at least one).
local strokes, lifted = 0, 0

local function Won()
    local stars = math.max(1, 3 - lifted)
    print("trace: won " .. stars .. " stars")
    LuaCall.GuideForWrite(Guide, false)
    LuaCall.SetText(Hint, "", GetLang("well_done"))
    LuaCall.DelayCall(1.5, function() Demo.FinishLevel(stars) end)
end

-- The finger guide shows the first stroke once: from its start to its end.
local function ShowFinger()
    DoTw.DoNewFinger(Finger, LuaCall.GetWayPoint(Panel, 0, 0), LuaCall.GetWayPointEnd(Panel, 0), nil, Vector3(0, 0, 0))
end

function awake()
    LuaCall.SetText(Hint, "", GetLang("trace_hint"))
    LuaCall.GuideForWrite(Guide, true)
    ShowFinger()
    LuaCall.ActiveDrawPanel(Panel, Star, Won,
        function(points)
            strokes = strokes + 1
            print("trace: stroke " .. strokes .. " done")
            Demo.Praise(nil)
        end,
        function()
            lifted = lifted + 1
            print("trace: lifted too early")
            Demo.Correct(nil)
            ShowFinger()
        end,
        function() Star.gameObject:SetActive(true) end,
        0.08)
end

function start()
    LuaCall.RegOnClick(Back, function() Demo.BackToHall() end)
    Demo.StartLevel("trace", Hint)
end

function ondestroy()
    print("trace: closed")
end

-- Colouring level: colour the house. Pick a colour from the palette and scribble over the
-- picture; the bar under it shows how much of the house is coloured, and at 90 % the level is
-- won and ends on the result panel. Colouring has no wrong strokes, so the stars come from the
-- time it took: three within 30 s, two within 60 s. Half way the child is praised. The
-- house's walls and roof carry the check points that the pen has to pass.
local won, half = false, false
local checker, started, shown

-- Check points in the picture's own units (its centre is 0, 0): the walls, then the roof.
local function HousePoints()
    local pts = {}
    for y = -128, 8, 24 do
        for x = -108, 108, 24 do pts[#pts + 1] = Vector2(x, y) end
    end
    for y = 32, 104, 24 do
        for x = -136, 136, 24 do pts[#pts + 1] = Vector2(x, y) end
    end
    return pts
end

local function Pick(btn, name)
    LuaCall.RegOnClick(btn, function()
        local painter = Picture.gameObject:GetComponent("RenderTexturePainter")
        painter.m_penColor = btn.gameObject:GetComponent("Image").color
        print("colour: picked " .. name)
        DoTw.DoScale(btn, 1, 1.2, 0.15, function() DoTw.DoScale(btn, 1.2, 1, 0.15) end)
    end)
end

function awake()
    LuaCall.SetText(Hint, "", GetLang("colour_hint"))
    checker = Picture.gameObject:GetComponent("PaintCompleteChecker")
    local data = ScribbleCheckData.New()
    data.checkPoints = HousePoints()
    checker.checkData = data
    -- The pen's footprint in the picture's units: points within 30 of the stroke are coloured.
    checker.m_lerpSize = Vector2(40, 40)
    checker:Reset()
    Pick(Red, "red")
    Pick(Yellow, "yellow")
    Pick(Blue, "blue")
    Pick(Green, "green")
    print("colour: ready, " .. checker.m_totalCount .. " points to colour")
end

function start()
    LuaCall.RegOnClick(Back, function() Demo.BackToHall() end)
    started = LuaCall.GetTime()
    Demo.StartLevel("colour", Hint)
end

function update()
    if won or not checker then return end
    local p = checker.Progress
    local percent = math.floor(p * 100)
    if percent ~= shown then
        shown = percent
        LuaCall.SetText(Percent, "", string.format(GetLang("colour_percent"), percent))
    end
    if not half and p >= 0.5 then
        half = true
        print("colour: half coloured")
        Demo.Praise(nil)
    end
    if p >= 0.9 then
        won = true
        local took = LuaCall.GetTime() - started
        local stars = took <= 30 and 3 or took <= 60 and 2 or 1
        print("colour: won at " .. math.floor(p * 100) .. "% " .. stars .. " stars")
        LuaCall.SetText(Hint, "", GetLang("well_done"))
        Demo.Praise(Picture)
        LuaCall.DelayCall(2.0, function() Demo.FinishLevel(stars) end)
    end
end

function ondestroy()
    print("colour: closed")
end

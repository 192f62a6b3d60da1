-- Colouring level: colour the house. Pick a colour from the palette and scribble over the
-- picture; the bar under it shows how much of the house is coloured, and at 90 % the level is
-- won. The house's walls and roof carry the check points that the pen has to pass.
local won, half = false, false
local checker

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
    end)
end

function awake()
    LuaCall.SetText(Hint, "", "Colour the house")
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

function update()
    if won or not checker then return end
    local p = checker.Progress
    if not half and p >= 0.5 then
        half = true
        print("colour: half coloured")
    end
    if p >= 0.9 then
        won = true
        print("colour: won at " .. math.floor(p * 100) .. "%")
        LuaCall.SetText(Hint, "", "Well done!")
    end
end

function ondestroy()
    print("colour: closed")
end

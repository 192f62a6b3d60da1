-- Sorting level: drag each fruit into the fruit basket and each toy into the toy box. A drop
-- on the other container is wrong: the item shakes and springs back home, with a gentle "try
-- again". A right drop is praised. When all four are sorted the level ends on the result panel
-- with three stars, one less for each wrong drop (at least one).
local items = {
    { node = Apple, name = "Apple", right = FruitBasket, wrong = ToyBox },
    { node = Pear, name = "Pear", right = FruitBasket, wrong = ToyBox },
    { node = Ball, name = "Ball", right = ToyBox, wrong = FruitBasket },
    { node = Block, name = "Block", right = ToyBox, wrong = FruitBasket },
}
local sorted, wrong = 0, 0

local function Won()
    local stars = math.max(1, 3 - wrong)
    print("sort: won " .. stars .. " stars")
    LuaCall.SetText(Hint, "", GetLang("well_done"))
    LuaCall.DelayCall(1.0, function() Demo.FinishLevel(stars) end)
end

function awake()
    LuaCall.SetText(Hint, "", GetLang("sort_hint"))
    for _, it in ipairs(items) do
        LuaCall.SetDragEnable(it.node, true)
        LuaCall.SetTriggerArea(it.node, it.right, function()
            print("sort: right " .. it.name)
            -- Sorted items stay in their container and can no longer be picked up.
            LuaCall.SetDragEnable(it.node, false)
            Demo.Praise(it.node)
            sorted = sorted + 1
            if sorted == #items then Won() end
        end, true, true)
        LuaCall.SetWrongArea(it.node, it.wrong, function()
            print("sort: wrong " .. it.name)
            wrong = wrong + 1
            -- The controller returns the item with a shake of its own.
            Demo.Correct(nil)
            -- Look at it mid-shake.
            LuaCall.DelayCall(0.05, function()
                local z = it.node.localEulerAngles.z
                if z > 180 then z = z - 360 end
                print(string.format("sort: shaking %s", math.abs(z) > 1 and "yes" or "no"))
            end)
        end, false)
    end
end

function start()
    LuaCall.RegOnClick(Back, function() Demo.BackToHall() end)
    Demo.StartLevel("sort", Hint)
end

function ondestroy()
    print("sort: closed")
end

-- Sorting level: drag each fruit into the fruit basket and each toy into the toy box. A drop
-- on the other container is wrong: the item shakes and springs back home. When all four are
-- sorted the level is won and goes back to the hall.
local items = {
    { node = Apple, name = "Apple", right = FruitBasket, wrong = ToyBox },
    { node = Pear, name = "Pear", right = FruitBasket, wrong = ToyBox },
    { node = Ball, name = "Ball", right = ToyBox, wrong = FruitBasket },
    { node = Block, name = "Block", right = ToyBox, wrong = FruitBasket },
}
local sorted = 0

local function Won()
    print("sort: won")
    LuaCall.SetText(Hint, "", "Well done!")
    LuaCall.DelayCall(1.0, function() Demo.BackToHall() end)
end

function awake()
    LuaCall.SetText(Hint, "", "Fruit in the basket, toys in the box")
    for _, it in ipairs(items) do
        LuaCall.SetDragEnable(it.node, true)
        LuaCall.SetTriggerArea(it.node, it.right, function()
            print("sort: right " .. it.name)
            -- Sorted items stay in their container and can no longer be picked up.
            LuaCall.SetDragEnable(it.node, false)
            sorted = sorted + 1
            if sorted == #items then Won() end
        end, true, true)
        LuaCall.SetWrongArea(it.node, it.wrong, function()
            print("sort: wrong " .. it.name)
            -- The controller returns the item with a shake; look at it mid-shake.
            LuaCall.DelayCall(0.05, function()
                local z = it.node.localEulerAngles.z
                if z > 180 then z = z - 360 end
                print(string.format("sort: shaking %s", math.abs(z) > 1 and "yes" or "no"))
            end)
        end, false)
    end
end

function ondestroy()
    print("sort: closed")
end

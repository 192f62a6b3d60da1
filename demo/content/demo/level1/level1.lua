-- Level 1: touch the apple. The pear is a wrong answer: it wiggles and springs home; the apple
-- grows and the level ends with three stars, one less for each wrong touch (at least one).
local wrong = 0

function awake()
    LuaCall.SetText(Hint, "", "Touch the apple")
    LuaCall.SetBtnText(Back, "Back")
    LuaCall.SetOptEvent(Pear, "PointClick", function(btn)
        wrong = wrong + 1
        print("level1: wrong")
        LuaCall.SetWrongAreaPerform(btn, true, function() print("level1: wiggled") end)
    end, false)
    LuaCall.SetOptEvent(Apple, "PointClick", function(btn)
        print("level1: right")
        DoTw.DoScale(btn, 1, 1.3, 0.3, function() Demo.FinishLevel(math.max(1, 3 - wrong)) end)
    end, true)
    LuaCall.RegOnClick(Back, function() Demo.BackToHall() end)
end

function ondestroy()
    print("level1: closed")
end

-- Level 1: touch the apple. The pear is a wrong answer: it wiggles and springs home with a
-- gentle "try again"; the apple is praised and grows, and the level ends with three stars, one
-- less for each wrong touch (at least one).
local wrong, done = 0, false

function awake()
    LuaCall.SetText(Hint, "", GetLang("level1_hint"))
    LuaCall.SetBtnText(Back, GetLang("back"))
    LuaCall.SetOptEvent(Pear, "PointClick", function(btn)
        if done then return end
        wrong = wrong + 1
        print("level1: wrong")
        Demo.Correct(nil)
        LuaCall.SetWrongAreaPerform(btn, true, function() print("level1: wiggled") end)
    end, false)
    LuaCall.SetOptEvent(Apple, "PointClick", function(btn)
        if done then return end
        done = true
        print("level1: right")
        Demo.Praise(btn)
        DoTw.DoScale(btn, 1, 1.3, 0.3, function() Demo.FinishLevel(math.max(1, 3 - wrong)) end)
    end, true)
    LuaCall.RegOnClick(Back, function() Demo.BackToHall() end)
end

function start()
    Demo.StartLevel("level1")
end

function ondestroy()
    print("level1: closed")
end

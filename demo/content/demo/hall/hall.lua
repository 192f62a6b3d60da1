-- The hall: a title, a breathing Play button that opens the first level, a Sort button that
-- opens the sorting level, and a star that wiggles when touched. Button use is reported as statistics (module "Hall").
function awake()
    LuaCall.EnableSendBtnEvent(true)
    LuaCall.SetText(Title, "", Demo.title)
    LuaCall.SetBtnText(Play, "Play")
    LuaCall.RegOnClick(Play, function()
        print("hall: play")
        Demo.OpenLevel()
    end)
    LuaCall.SetBtnText(Sort, "Sort")
    LuaCall.RegOnClick(Sort, function()
        print("hall: sort")
        Demo.OpenSort()
    end)
    LuaCall.SetBtnText(Trace, "Trace")
    LuaCall.RegOnClick(Trace, function()
        print("hall: trace")
        Demo.OpenTrace()
    end)
    LuaCall.SetOptEvent(Star, "PointClick", function(btn)
        print("hall: star")
        LuaCall.ShakeItem(btn, 2)
    end, false)
end

function start()
    DoTw.DoScale(Play, 0.2, 1, 0.3, function() DoTw.DoBreath(Play, -1, 1.08) end)
    DoTw.DoScale(Star, 0, 1, 0.4)
    print("hall: ready")
end

function ondestroy()
    print("hall: closed")
end

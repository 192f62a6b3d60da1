-- The hall: a title, a breathing Play button that opens the first level, a star that
-- wiggles when touched, and the demo character, who waves and jumps when the star is touched.
-- Button use is reported as statistics (module "Hall").
function awake()
    LuaCall.EnableSendBtnEvent(true)
    LuaCall.SetText(Title, "", Demo.title)
    LuaCall.SetBtnText(Play, "Play")
    LuaCall.RegOnClick(Play, function()
        print("hall: play")
        Demo.OpenLevel()
    end)
    LuaCall.SetOptEvent(Star, "PointClick", function(btn)
        print("hall: star")
        LuaCall.ShakeItem(btn, 2)
        -- The character jumps for joy in its other skin, then idles again.
        LuaCall.SetSkin(Hero, LuaCall.GetSkinName(Hero) == "blue" and "red" or "blue", false)
        LuaCall.PlayAnim(Hero, "jump", false, function() LuaCall.PlayAnim(Hero, "idle", true, nil, 0) end, 0)
    end, false)
end

function start()
    DoTw.DoScale(Play, 0.2, 1, 0.3, function() DoTw.DoBreath(Play, -1, 1.08) end)
    DoTw.DoScale(Star, 0, 1, 0.4)
    -- The character waves once, then idles (breathing and blinking).
    LuaCall.PlayAnimAppendXX(Hero, "wave", 0.3, 1, function() print("hall: hero waved") end)
    LuaCall.PlayAnimAppendXX(Hero, "idle", 0, 0, nil)
    print("hall: ready")
end

function ondestroy()
    print("hall: closed")
end

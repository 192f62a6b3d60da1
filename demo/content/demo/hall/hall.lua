-- The hall: a title, a breathing Play button that opens the first level, a Sort button that
-- opens the sorting level, a star that wiggles when touched, the demo character, who waves, idles
-- (blinking) and jumps in its other skin when the star is touched, and a CN/EN button that
-- switches the language at once. Background music plays, a greeting is spoken in the current
-- language and buttons click. Button use is reported as statistics (module "Hall"). Texts come
-- from GetLang (globals.lua).
local kSounds = "Hall/Sound/Com"

local function Greet()
    local voice = LuaCall.GetLanguage() == "CN" and "hello_cn" or "hello_en"
    LuaCall.StopSound(kSounds, "hello_cn")
    LuaCall.StopSound(kSounds, "hello_en")
    local length = LuaCall.PlaySound(kSounds, voice, false, function() print("hall: greeted") end, 1, 1)
    print(string.format("hall: greeting %s %.1f s", voice, length))
end

function awake()
    LuaCall.EnableSendBtnEvent(true)
    LuaCall.RegOnClick(Play, function()
        LuaCall.PlaySound(kSounds, "ui_click", false, nil, 1, -1)
        print("hall: play")
        Demo.OpenLevel()
    end)
    LuaCall.RegOnClick(Sort, function()
        LuaCall.PlaySound(kSounds, "ui_click", false, nil, 1, -1)
        print("hall: sort")
        Demo.OpenSort()
    end)
    LuaCall.SetBtnText(Trace, "Trace")
    LuaCall.RegOnClick(Trace, function()
        print("hall: trace")
        Demo.OpenTrace()
    end)
    LuaCall.SetBtnText(Colour, "Colour")
    LuaCall.RegOnClick(Colour, function()
        print("hall: colour")
        Demo.OpenColour()
    end)
    for _, b in ipairs({ { Maze, "Maze", "maze" }, { Swipe, "Swipe", "swipe" } }) do
        LuaCall.SetBtnText(b[1], b[2])
        LuaCall.RegOnClick(b[1], function()
            print("hall: " .. b[3])
            Demo.OpenMinigame(b[3])
        end)
    end
    LuaCall.SetOptEvent(Star, "PointClick", function(btn)
        print("hall: star")
        LuaCall.ShakeItem(btn, 2)
        -- The character jumps for joy in its other skin, then idles again.
        LuaCall.SetSkin(Hero, LuaCall.GetSkinName(Hero) == "blue" and "red" or "blue", false)
        LuaCall.PlayAnim(Hero, "jump", false, function() LuaCall.PlayAnim(Hero, "idle", true, nil, 0) end, 0)
    end, false)
    LuaCall.SetOptEvent(Lang, "PointClick", function()
        local next = LuaCall.GetLanguage() == "CN" and "EN" or "CN"
        LuaCall.SetLanguage(next)
        print("hall: language " .. next .. " title " .. LuaCall.GetText(Title, ""))
        Greet()
    end, false)
end

function start()
    DoTw.DoScale(Play, 0.2, 1, 0.3, function() DoTw.DoBreath(Play, -1, 1.08) end)
    DoTw.DoScale(Star, 0, 1, 0.4)
    -- The character waves once, then idles (breathing and blinking).
    LuaCall.PlayAnimAppendXX(Hero, "wave", 0.3, 1, function() print("hall: hero waved") end)
    LuaCall.PlayAnimAppendXX(Hero, "idle", 0, 0, nil)
    LuaCall.PlayMusic(kSounds, "hall_bgm", 0.7)
    print("hall: music " .. (AudioManager.Instance:IsPlayMusic("Hall/Sound/Comhall_bgm") and "playing" or "silent"))
    Greet()
    print("hall: ready")
end

function ondestroy()
    print("hall: closed")
end

-- The hall: a level map with pages of level buttons (swipe between them), stars from the
-- stored scores, a star that wiggles when touched, and a CN/EN button that switches the
-- language at once. A level button opens its sub menu; its Play step reports the choice on the
-- event bus ("EvtChooseLevel"), and the hall fades into that level. Background music plays, a
-- greeting is spoken in the current language and buttons click. Button use is reported as
-- statistics (module "Hall"). Texts come from GetLang (globals.lua); the levels come from
-- Demo.Levels (main.lua), each in its own slot of the map. The demo character waves, idles
-- (blinking) and jumps in its other skin when the star is touched.
local kSounds = "Hall/Sound/Com"
local kSlots = 12
local map, pager, shownPage

local function Greet()
    local voice = LuaCall.GetLanguage() == "CN" and "hello_cn" or "hello_en"
    LuaCall.StopSound(kSounds, "hello_cn")
    LuaCall.StopSound(kSounds, "hello_en")
    local length = LuaCall.PlaySound(kSounds, voice, false, function() print("hall: greeted") end, 1, 1)
    print(string.format("hall: greeting %s %.1f s", voice, length))
end

-- Level slot i (0-based): its title and its stars, or hidden when no level fills it.
local function ShowSlots()
    for i = 0, kSlots - 1 do
        local entry = Demo.LevelInSlot(i)
        map:SetLevelBtnActive(i, entry ~= nil)
        if entry then
            local node = Map:Find(string.format("Content/Page%d/Level%d", i // 3, i))
            -- The title in the current language, or the level's own when the texts have none.
            local key = "title_" .. entry.name
            local title = GetLang(key)
            LuaCall.SetText(node, "Font", (title ~= key and title) or entry.title)
            local stars = Demo.StarsOf(entry.name)
            for k = 1, 3 do
                -- Earned stars in their own gold, the others as grey shadows.
                local star = node:Find("S" .. k).gameObject:GetComponent("Image")
                star.color = k <= stars and Color(1, 1, 1, 1) or Color(0.35, 0.3, 0.25, 0.45)
            end
            print(string.format("hall: %s stars %d", entry.name, stars))
        end
    end
end

local function OnChooseLevel(_, evt)
    local level, step = evt.data.level, evt.data.step
    LuaCall.PlaySound(kSounds, "ui_click", false, nil, 1, -1)
    print(string.format("hall: chose level %d step %d", level + 1, step))
    Demo.OpenLevelAt(level + 1)
end

function awake()
    LuaCall.EnableSendBtnEvent(true)
    map = Map.gameObject:GetComponent("LevelChooseWndNew")
    pager = Map.gameObject:GetComponent("ChangePage")
    EventMgr.Instance:Reg("EvtChooseLevel", OnChooseLevel, _ENV)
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
        print("hall: language " .. next .. " title " .. LuaCall.GetText(Title, "") .. ", button " .. Demo.PictureOf(Lang))
        ShowSlots()
        Greet()
    end, false)
end

function start()
    ShowSlots()
    DoTw.DoScale(Star, 0, 1, 0.4)
    -- The character waves once, then idles (breathing and blinking).
    LuaCall.PlayAnimAppendXX(Hero, "wave", 0.3, 1, function() print("hall: hero waved") end)
    LuaCall.PlayAnimAppendXX(Hero, "idle", 0, 0, nil)
    LuaCall.PlayMusic(kSounds, "hall_bgm", 0.7)
    print("hall: music " .. (AudioManager.Instance:IsPlayMusic("Hall/Sound/Comhall_bgm") and "playing" or "silent"))
    Greet()
    print("hall: ready")
end

function update()
    local page = pager.currentPageIndex
    if page ~= shownPage then
        shownPage = page
        LuaCall.SetText(PageLabel, "", string.format("%d / %d", page + 1, (kSlots + 2) // 3))
        print("hall: page " .. (page + 1))
    end
end

function ondestroy()
    EventMgr.Instance:UnRegAll(_ENV)
    print("hall: closed")
end

-- Global script: runs in the global table when its LuaGlobal first runs.
Demo = { title = "Sprout demo", set = "demo" }

EventMsg = EventMsg or {}
EventMsg.EvtOnPause = "EvtOnPause"
EventMsg.EvtOnResume = "EvtOnResume"
EventMsg.EvtLevelDone = "EvtLevelDone"
EventMsg.EvtChooseLevel = "EvtChooseLevel"
-- The snake's events (its steering, growth, clearing, start and pause).
EventMsg.EvtCtrMove = "EvtCtrMove"
EventMsg.EvtAddBody = "EvtAddBody"
EventMsg.EvtClearBody = "EvtClearBody"
EventMsg.EvtSnakeStart = "EvtSnakeStart"
EventMsg.EvtSnakePause = "EvtSnakePause"

-- The texts of the demo in both languages; nodes with FwMultiLang ask GetLang for them, scripts
-- call GetLang too. The levels' titles on the map are "title_<level>".
local texts = {
    CN = {
        hall_title = "小芽演示", hall_play = "开始", hall_sort = "分类", hall_lang = "English",
        back = "返回", menu = "菜单", again = "再玩", well_done = "真棒！", try_again = "再试一次！",
        title_level1 = "苹果", title_sort = "分一分", title_trace = "描数字", title_maze = "迷宫",
        title_swipe = "圆点", title_colour = "涂颜色", title_count = "数一数", title_story = "故事",
        level1_apple = "摸一摸苹果", level1_pear = "摸一摸梨", level1_banana = "摸一摸香蕉",
        sort_hint = "水果放进篮子，玩具放进箱子", sort_fruit = "水果", sort_toys = "玩具",
        trace_hint = "描一描数字 2",
        maze_hint = "带小鸭子回到池塘", maze_won = "小鸭子到家了！",
        swipe_hint = "一下划过所有的圆点", swipe_won = "划得真好！",
        colour_hint = "给小房子涂颜色", colour_percent = "涂了 %d%%",
        story_hello = "你好！我是小皮。", story_garden = "来看看我的小花园吧。", story_bye = "再见！",
    },
    EN = {
        hall_title = "Sprout demo", hall_play = "Play", hall_sort = "Sort", hall_lang = "中文",
        back = "Back", menu = "Menu", again = "Again", well_done = "Well done!", try_again = "Try again!",
        title_level1 = "Apples", title_sort = "Sort", title_trace = "Trace 2", title_maze = "Maze",
        title_swipe = "Dots", title_colour = "Colour", title_count = "Count", title_story = "Story",
        level1_apple = "Touch the apple", level1_pear = "Touch the pear", level1_banana = "Touch the banana",
        sort_hint = "Fruit in the basket, toys in the box", sort_fruit = "Fruit", sort_toys = "Toys",
        trace_hint = "Trace the number 2",
        maze_hint = "Lead the ducks to the pond", maze_won = "The ducks are home!",
        swipe_hint = "Swipe across all the dots", swipe_won = "Great swipe!",
        colour_hint = "Colour the house", colour_percent = "%d%% coloured",
        story_hello = "Hello! I am Pip.", story_garden = "Come and see my garden.", story_bye = "Bye!",
    },
}
function GetLang(key)
    -- Picture keys ("img:<bundle>:<name>") belong to Lang.SetImg: no text for them.
    if type(key) ~= "string" or key:sub(1, 4) == "img:" then return nil end
    local lang = texts[LuaCall.GetLanguage()] or texts.EN
    return lang[key] or texts.EN[key] or key
end

-- "cn" or "en": the suffix of the pictures and voice lines of the current language.
function Demo.LangSuffix()
    return LuaCall.GetLanguage() == "CN" and "cn" or "en"
end

-- Swaps a node's picture for the language. The node's FwMultiLang key "img:<bundle>:<name>"
-- names the pictures <name>_en and <name>_cn of that bundle (the result panel's banner, the
-- hall's language button).
_G["Lang.SetImg"] = function(node)
    local image = node:GetComponent("Image")
    if not image then return end
    local lang = node:GetComponent("FwMultiLang")
    local key = lang and lang.mKey or ""
    local bundle, name = key:match("^img:([^:]+):(.+)$")
    if not bundle then return end
    local sprite = ResMgr.GetAsset(bundle, name .. "_" .. Demo.LangSuffix(), "")
    if sprite then image.sprite = sprite end
end

-- Speaks `clip`_<en|cn> of `bundle` on the voice channel; the clip's name and its length are
-- returned (0 when it cannot be played).
function Demo.Say(bundle, clip)
    local name = clip .. "_" .. Demo.LangSuffix()
    local length = LuaCall.PlaySound(bundle, name, false, nil, 1, 1)
    return name, length
end

-- Touching `node` (a level's instruction text, a button) speaks the instruction once more, for
-- children who cannot read it: `clip` is the voice line's base name, or a function giving it.
function Demo.RepeatOnTap(node, bundle, clip)
    if not node then return end
    LuaCall.SetOptEvent(node, "PointClick", function()
        local name, length = Demo.Say(bundle, type(clip) == "function" and clip() or clip)
        print(string.format("demo: instruction again %s %s", name, length > 0 and "spoken" or "silent"))
    end, false)
end

-- A level's music, looped on the music channel, and its spoken instruction: level `name` has
-- "<name>_bgm" and "<name>_hint_<en|cn>" in its bundle demo/<name>. With `hint` (the level's
-- instruction text) a touch on it says the instruction again.
function Demo.StartLevel(name, hint)
    local bundle = "demo/" .. name
    LuaCall.PlayMusic(bundle, name .. "_bgm", 0.5)
    local clip, length = Demo.Say(bundle, name .. "_hint")
    print(string.format("demo: %s music, instruction %s %s", name, clip, length > 0 and "spoken" or "silent"))
    Demo.RepeatOnTap(hint, bundle, name .. "_hint")
end

-- Praise and correction. Every level calls these for a right and a wrong answer, with the node
-- the child touched (or nil): Demo.Praise(node), Demo.Correct(node). Praise speaks one of a few
-- lines in turn, rings a chime, grows a star where the answer was and flies it to the corner,
-- and bursts little stars from there; correction speaks a gentle "try again", plays a soft
-- tone and wiggles the node once. A level with voice lines of its own passes { voice = false }
-- as a second argument. The effects live on their own canvas (bundle demo/fx) above the
-- levels, made at the first use and kept.
local kFx = "demo/fx"
local fx, praised, corrected = nil, 0, 0

local function Fx()
    if fx and fx.gameObject then return fx end
    fx = LuaCall.CreateFromTemplate(kFx, "Praise")
    return fx
end

-- Where on the effects' canvas a node is: a UI node by its own position, a world node (a sprite
-- of a mini-game) where the main camera shows it.
local function FxPlace(node, layer)
    if not node then return layer.position end
    if tostring(node):find("(RectTransform)", 1, true) then return node.position end
    local screen = DoTw.World2UI(node.position)
    return Vector3(screen.x, screen.y, 0)
end

local function Voice(kind, n, count)
    local clip = string.format("%s_%s_%d", kind, Demo.LangSuffix(), (n - 1) % count + 1)
    local length = LuaCall.PlaySound(kFx, clip, false, nil, 1, 1)
    return clip, length
end

function Demo.Praise(node, options)
    praised = praised + 1
    LuaCall.PlaySound(kFx, "fx_right", false, nil, 1, -1)
    if not (options and options.voice == false) then
        local clip, length = Voice("praise", praised, 3)
        print(string.format("demo: praise %s %s", clip, length > 0 and "spoken" or "silent"))
    else
        print("demo: praise")
    end
    local layer = Fx()
    if not layer then return end
    local star, burst = layer:Find("Star_FGO"), layer:Find("Burst_FGO")
    local at = FxPlace(node, layer)
    DoTw.DoKill(star, false)
    LuaCall.SetActive(star, true)
    star.position = at
    DoTw.DoScale(star, 0.2, 1.3, 0.3, function()
        DoTw.DoRectMove(star, Vector2(520, 250), 0.5, function() LuaCall.SetActive(star, false) end)
    end)
    burst.position = at
    LuaCall.GenStart(burst, nil)
end

function Demo.Correct(node, options)
    corrected = corrected + 1
    LuaCall.PlaySound(kFx, "fx_wrong", false, nil, 1, -1)
    if not (options and options.voice == false) then
        local clip, length = Voice("again", corrected, 2)
        print(string.format("demo: correct %s %s", clip, length > 0 and "spoken" or "silent"))
    else
        print("demo: correct")
    end
    if node then LuaCall.ShakeItem(node, 1) end
end

-- The name of the picture a node shows, or "none".
function Demo.PictureOf(node)
    local image = node and node:GetComponent("Image")
    local sprite = image and image.sprite
    return sprite and sprite.name or "none"
end

-- The fanfare of a finished level (the result panel).
function Demo.Fanfare()
    LuaCall.PlaySound(kFx, "fx_win", false, nil, 1, -1)
end

print("globals: loaded " .. Demo.title)

-- Global script: runs in the global table when its LuaGlobal first runs.
Demo = { title = "Sprout demo", set = "demo" }

EventMsg = EventMsg or {}
EventMsg.EvtOnPause = "EvtOnPause"
EventMsg.EvtOnResume = "EvtOnResume"
EventMsg.EvtLevelDone = "EvtLevelDone"
EventMsg.EvtChooseLevel = "EvtChooseLevel"

-- The texts of the demo in both languages; nodes with FwMultiLang ask GetLang for them.
local texts = {
    CN = { hall_title = "小芽演示", hall_play = "开始", hall_sort = "分类", hall_lang = "English" },
    EN = { hall_title = "Sprout demo", hall_play = "Play", hall_sort = "Sort", hall_lang = "中文" },
}
function GetLang(key)
    local lang = texts[LuaCall.GetLanguage()] or texts.EN
    return lang[key] or key
end
-- Swaps a node's picture for the language (here: the colour of the language button).
_G["Lang.SetImg"] = function(node)
    local image = node:GetComponent("Image")
    if image then
        image.color = LuaCall.GetLanguage() == "CN" and Color(0.85, 0.3, 0.25, 1) or Color(0.3, 0.45, 0.8, 1)
    end
end

-- Every level praises a right answer and gently corrects a wrong one through these two, with
-- the node the child touched (or nil): Demo.Praise(node), Demo.Correct(node).
function Demo.Praise(node)
    print("demo: praise")
    if node then DoTw.DoScale(node, 1, 1.2, 0.3) end
end
function Demo.Correct(node)
    print("demo: correct")
    if node then LuaCall.ShakeItem(node, 1) end
end

print("globals: loaded " .. Demo.title)

-- Level 1: touch the fruit that is named. Three rounds, each with two fruit: "Touch the apple",
-- "Touch the pear", "Touch the banana". A wrong fruit wiggles and springs home with a gentle
-- "try again"; the right one is praised and grows, and the next round follows. After the last
-- round the level ends with three stars, one less for each wrong touch (at least one).
local kArt = "demo/art"
local rounds = {
    { target = "apple", left = "apple", right = "pear" },
    { target = "pear", left = "banana", right = "pear" },
    { target = "banana", left = "banana", right = "apple" },
}
local round, wrong, busy = 1, 0, false
local shown = {}  -- the fruit each of the two places shows, by place ("left", "right")

local function Show(node, place, fruit)
    local sprite = ResMgr.GetAsset(kArt, fruit, "")
    if sprite then node.gameObject:GetComponent("Image").sprite = sprite end
    node.localScale = Vector3(1, 1, 1)
    shown[place] = fruit
end

local function ShowRound()
    local r = rounds[round]
    Show(Apple, "left", r.left)
    Show(Pear, "right", r.right)
    LuaCall.SetText(Hint, "", GetLang("level1_" .. r.target))
    local clip, length = Demo.Say("demo/level1", "level1_" .. r.target)
    print(string.format("level1: round %d %s, %s %s", round, r.target, clip, length > 0 and "spoken" or "silent"))
    busy = false
end

local function Touch(btn, place)
    if busy then return end
    local r = rounds[round]
    if shown[place] ~= r.target then
        wrong = wrong + 1
        print("level1: wrong")
        Demo.Correct(nil)
        LuaCall.SetWrongAreaPerform(btn, true, function() print("level1: wiggled") end)
        return
    end
    busy = true
    print("level1: right")
    Demo.Praise(btn)
    DoTw.DoScale(btn, 1, 1.3, 0.3, function()
        if round < #rounds then
            LuaCall.DelayCall(0.6, function()
                round = round + 1
                ShowRound()
            end)
        else
            Demo.FinishLevel(math.max(1, 3 - wrong))
        end
    end)
end

function awake()
    LuaCall.SetBtnText(Back, GetLang("back"))
    -- The two places keep their node names (Apple on the left, Pear on the right) whatever fruit
    -- they show.
    LuaCall.SetOptEvent(Apple, "PointClick", function(btn) Touch(btn, "left") end, false)
    LuaCall.SetOptEvent(Pear, "PointClick", function(btn) Touch(btn, "right") end, false)
    LuaCall.RegOnClick(Back, function() Demo.BackToHall() end)
    Demo.RepeatOnTap(Hint, "demo/level1", function() return "level1_" .. rounds[round].target end)
end

function start()
    LuaCall.PlayMusic("demo/level1", "level1_bgm", 0.5)
    ShowRound()
end

function ondestroy()
    print("level1: closed")
end

-- The boot scene: brings the demo bundle set up to date with a progress bar, then opens the
-- hall. The hall and the levels are object templates with scripts from that set.
--
-- Demo.Levels is the one list of the levels the hall's map shows, by map slot: each entry
-- names a level, gives its title on the map and the function that opens it. The map fades
-- into a chosen level through Demo.OpenLevelAt; a level that ends calls Demo.FinishLevel with
-- its stars (0 to 3), which shows the result panel and stores the best score. The panel's
-- buttons go through LevelScenes: build index 0 is the hall, 1 the level just played.
-- Demo.OpenHall, Demo.OpenLevel, Demo.OpenSort, Demo.OpenTrace, Demo.OpenMinigame and
-- Demo.BackToHall move between the hall and the levels directly.
local updating = true
local hall, level, levelBundle, levelLabel, finish

local function SetProgress(p)
    Fill.gameObject:GetComponent("Image").fillAmount = p
end

local function OpenHall()
    hall = LuaCall.CreateFromTemplate("demo/hall", "Hall")
    print("main: hall " .. (hall and "opened" or "missing"))
end

local function CloseHall()
    if hall then LuaCall.DestroyNode(hall) end
    hall = nil
end

-- Replaces the hall with the level template `name` of `bundle`.
local function OpenLevelFrom(bundle, name, label)
    CloseHall()
    level, levelBundle, levelLabel = LuaCall.CreateFromTemplate(bundle, name), bundle, label
    print("main: " .. label .. " " .. (level and "opened" or "missing"))
end

local function OpenLevel() OpenLevelFrom("demo/level1", "Level1", "level 1") end
-- The sorting level: drag fruit and toys into their containers.
local function OpenSort() OpenLevelFrom("demo/sort", "Sort", "sort level") end

-- The tracing level: trace the number 2.
local function OpenTrace() OpenLevelFrom("demo/trace", "Trace", "trace level") end
-- The colouring level: colour the house from a palette.
local function OpenColour() OpenLevelFrom("demo/colour", "Colour", "colour level") end

-- The counting level: count the pictures, answer on the digit keypad.
local function OpenCount() OpenLevelFrom("demo/count", "Count", "count level") end

-- The story: Pip walks in, talks and waves goodbye (a timeline with captions and voice).
local function OpenStory() OpenLevelFrom("demo/story", "Story", "story level") end

-- The mini-game scenes: "maze" (lead the ducks home), "swipe" (swipe across every dot).
local minigames = { maze = "Maze", swipe = "Swipe" }
local function OpenMinigame(name)
    OpenLevelFrom("demo/" .. name, minigames[name], name .. " level")
end

local function CloseFinish()
    if finish then LuaCall.DestroyNode(finish) end
    finish = nil
    FinishUi.isFinish = false
end

-- Closes the result panel and the level, and frees the level's bundle.
local function CloseLevel()
    CloseFinish()
    if level then
        LuaCall.DestroyNode(level)
        level = nil
        AudioManager.Instance:StopMusic()
        ResMgr.UnloadBundle(levelBundle)
        LuaCall.FreeScene()
        print("main: " .. levelLabel .. " freed")
    end
end

local function BackToHall()
    CloseLevel()
    OpenHall()
end

-- The map's levels: name (the key of its stored stars), title, how it opens, and its slot on
-- the map (0-based, three to a page: 0-2 page 1, 3-5 page 2, ...). Each level keeps its own
-- slot, so adding a level never moves another level's button.
local levels = {
    { name = "level1", title = "Apples", open = OpenLevel, slot = 0 },
    { name = "sort", title = "Sort", open = OpenSort, slot = 1 },
    { name = "trace", title = "Trace 2", open = OpenTrace, slot = 2 },
    { name = "maze", title = "Maze", open = function() OpenMinigame("maze") end, slot = 3 },
    { name = "swipe", title = "Dots", open = function() OpenMinigame("swipe") end, slot = 4 },
    { name = "colour", title = "Colour", open = OpenColour, slot = 5 },
    { name = "count", title = "Count", open = OpenCount, slot = 6 },
    { name = "story", title = "Story", open = OpenStory, slot = 7 },
    { name = "snake", title = "Snake", open = function() OpenLevelFrom("demo/snake", "Snake", "snake level") end, slot = 8 },
    { name = "bubbles", title = "Bubbles", open = function() OpenLevelFrom("demo/bubbles", "Bubbles", "bubbles level") end, slot = 9 },
    { name = "slingshot", title = "Slingshot", slot = 10,
      open = function() OpenLevelFrom("demo/slingshot", "Slingshot", "slingshot level") end },
    { name = "race", title = "Race", slot = 11, open = function() OpenLevelFrom("demo/race", "Race", "race level") end },
}

local bySlot = {}
for _, entry in ipairs(levels) do bySlot[entry.slot] = entry end

-- The level in map slot `slot` (0-based), or nil.
local function LevelInSlot(slot) return bySlot[slot] end

local function StarsKey(name) return "DemoStars_" .. name end

local function StarsOf(name)
    return LuaCall.StoreGetInt(StarsKey(name))
end

-- Fades into the level of map slot i - 1 (i is 1-based).
local function OpenLevelAt(i)
    local entry = bySlot[i - 1]
    if not entry then
        print("main: no level " .. tostring(i))
        return
    end
    Demo.current = i
    LuaCall.SceneCutLevelFade(function()
        print("main: fading into " .. entry.name)
        entry.open()
    end, 0.4)
end

-- The played level ends with `stars` (0 to 3): the best score is kept, the panel shown.
local function FinishLevel(stars)
    local entry = bySlot[(Demo.current or 1) - 1]
    stars = math.max(0, math.min(3, stars))
    if entry and stars > StarsOf(entry.name) then LuaCall.StoreSetInt(StarsKey(entry.name), stars) end
    CloseFinish()
    finish = LuaCall.CreateFromTemplate("demo/hall", "Finish")
    FinishUi.MyScore = stars
    FinishUi.isFinish = true
    Demo.Fanfare()
    print(string.format("finish: %d stars (game time %.1f s)", stars, LuaCall.GetTime()))
    -- The panel's pictures follow the language once it is live.
    local panel = finish
    LuaCall.DelayCall(0.2, function()
        if panel == finish and panel then print("finish: banner " .. Demo.PictureOf(panel:Find("Panel/Title"))) end
    end)
end

local function OnUpdated()
    updating = false
    SetProgress(1)
    print("main: bundle set " .. Demo.set .. " is up to date")
    LuaCall.DelayCall(0.2, function()
        LuaCall.SetActive(Loading, false)
        OpenHall()
    end)
end

local function OnFailed()
    updating = false
    LuaCall.SetText(Label, "", "Update failed")
    print("main: bundle set " .. Demo.set .. " could not be updated")
end

function start()
    -- The global scripts have run by now (their component starts first).
    Demo.OpenHall, Demo.OpenLevel, Demo.OpenSort, Demo.OpenTrace, Demo.BackToHall =
        OpenHall, OpenLevel, OpenSort, OpenTrace, BackToHall
    Demo.OpenColour = OpenColour
    Demo.OpenMinigame = OpenMinigame
    Demo.Levels, Demo.StarsOf, Demo.OpenLevelAt, Demo.FinishLevel = levels, StarsOf, OpenLevelAt, FinishLevel
    Demo.LevelInSlot = LevelInSlot
    -- The result panel's buttons: 0 back to the hall, anything else the level again.
    LevelScenes.SetLoader(function(index)
        print("main: scene " .. index)
        if index == 0 then
            BackToHall()
        else
            -- Again: straight into the same level, without the hall in between.
            CloseLevel()
            Demo.OpenLevelAt(Demo.current or 1)
        end
    end)
    LevelScenes.SetReloader(function() LevelScenes.LoadScene(1) end)
    Demo.OpenCount = OpenCount
    Demo.OpenStory = OpenStory
    LuaCall.SetText(Label, "", "Loading…")
    SetProgress(0)
    LuaCall.StartUpdateBundle(transform, Demo.set, OnUpdated, OnFailed)
end

function update()
    if updating then SetProgress(LuaCall.GetBundlePackLoadProgress(Demo.set)) end
end

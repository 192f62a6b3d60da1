-- The boot scene: brings the demo bundle set up to date with a progress bar, then opens the
-- hall. The hall and the levels are object templates with scripts from that set; Demo.OpenHall,
-- Demo.OpenLevel, Demo.OpenSort and Demo.BackToHall move between them.
local updating = true
local hall, level, levelBundle, levelLabel

local function SetProgress(p)
    Fill.gameObject:GetComponent("Image").fillAmount = p
end

local function OpenHall()
    hall = LuaCall.CreateFromTemplate("demo/hall", "Hall")
    print("main: hall " .. (hall and "opened" or "missing"))
end

-- Replaces the hall with the level template `name` of `bundle`.
local function OpenLevelFrom(bundle, name, label)
    LuaCall.DestroyNode(hall)
    hall = nil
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

-- The mini-game scenes: "maze" (lead the ducks home), "swipe" (swipe across every dot).
local minigames = { maze = "Maze", swipe = "Swipe" }
local function OpenMinigame(name)
    OpenLevelFrom("demo/" .. name, minigames[name], name .. " level")
end

local function BackToHall()
    LuaCall.DestroyNode(level)
    level = nil
    ResMgr.UnloadBundle(levelBundle)
    LuaCall.FreeScene()
    print("main: " .. levelLabel .. " freed")
    OpenHall()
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
    LuaCall.SetText(Label, "", "Loading…")
    SetProgress(0)
    LuaCall.StartUpdateBundle(transform, Demo.set, OnUpdated, OnFailed)
end

function update()
    if updating then SetProgress(LuaCall.GetBundlePackLoadProgress(Demo.set)) end
end

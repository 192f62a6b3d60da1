-- The boot scene: brings the demo bundle set up to date with a progress bar, then opens the
-- hall. The hall and the levels are object templates with scripts from that set; Demo.OpenHall,
-- Demo.OpenLevel, Demo.OpenSort and Demo.BackToHall move between them.
local updating = true
local hall, level, levelBundle

local function SetProgress(p)
    Fill.gameObject:GetComponent("Image").fillAmount = p
end

local function OpenHall()
    hall = LuaCall.CreateFromTemplate("demo/hall", "Hall")
    print("main: hall " .. (hall and "opened" or "missing"))
end

local function OpenLevel()
    LuaCall.DestroyNode(hall)
    hall = nil
    level, levelBundle = LuaCall.CreateFromTemplate("demo/level1", "Level1"), "demo/level1"
    print("main: level 1 " .. (level and "opened" or "missing"))
end

-- The sorting level (bundle demo/sort): drag fruit and toys into their containers.
local function OpenSort()
    LuaCall.DestroyNode(hall)
    hall = nil
    level, levelBundle = LuaCall.CreateFromTemplate("demo/sort", "Sort"), "demo/sort"
    print("main: sort level " .. (level and "opened" or "missing"))
end

-- The tracing level (bundle demo/trace): trace the number 2.
local function OpenTrace()
    LuaCall.DestroyNode(hall)
    hall = nil
    level, levelBundle = LuaCall.CreateFromTemplate("demo/trace", "Trace"), "demo/trace"
    print("main: trace level " .. (level and "opened" or "missing"))
end

-- The colouring level (bundle demo/colour): colour the house from a palette.
local function OpenColour()
    LuaCall.DestroyNode(hall)
    hall = nil
    level, levelBundle = LuaCall.CreateFromTemplate("demo/colour", "Colour"), "demo/colour"
    print("main: colour level " .. (level and "opened" or "missing"))
end

local function BackToHall()
    LuaCall.DestroyNode(level)
    level = nil
    ResMgr.UnloadBundle(levelBundle)
    LuaCall.FreeScene()
    local names = { ["demo/sort"] = "sort level", ["demo/trace"] = "trace level" }
    print("main: " .. (names[levelBundle] or "level 1") .. " freed")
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
    LuaCall.SetText(Label, "", "Loading…")
    SetProgress(0)
    LuaCall.StartUpdateBundle(transform, Demo.set, OnUpdated, OnFailed)
end

function update()
    if updating then SetProgress(LuaCall.GetBundlePackLoadProgress(Demo.set)) end
end

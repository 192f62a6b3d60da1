-- Script of the boot scene's FwLuaRun. Logo_FGO and StartButton_FGO are bound as Logo and
-- StartButton; globals (Demo, print) are read through the script table's metatable.
local updates = 0

function awake()
    print("main: awake, bound " .. Logo.name .. " and " .. StartButton.name)
end

function start()
    print("main: start, " .. Demo.Describe(Logo))
    self:DelayCall(1.0, function() print("main: one second passed") end)
end

function update()
    updates = updates + 1
    print(string.format("main: update %d at %.1f s", updates, Time.time))
end

function ondestroy()
    print("main: ondestroy after " .. updates .. " updates")
end

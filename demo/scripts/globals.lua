-- Global script: runs in the global table when its LuaGlobal first runs.
Demo = { title = "Sprout demo" }

function Demo.Describe(t)
    return t.name .. " at " .. tostring(t.localPosition)
end

print("globals: loaded " .. Demo.title)

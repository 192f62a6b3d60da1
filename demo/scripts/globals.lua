-- Global script: runs in the global table when its LuaGlobal first runs.
Demo = { title = "Sprout demo", set = "demo" }

EventMsg = EventMsg or {}
EventMsg.EvtOnPause = "EvtOnPause"
EventMsg.EvtOnResume = "EvtOnResume"
EventMsg.EvtLevelDone = "EvtLevelDone"

print("globals: loaded " .. Demo.title)

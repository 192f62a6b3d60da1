-- The story level: the timeline walks Pip in, speaks and captions in the hall's language; at
-- the step it pauses and hands over, and Pip waits to be tapped (or goes on by itself after a
-- few seconds); then Pip hops, the garden grows, Pip says goodbye and walks off, and the level
-- ends on the result panel. A story has no wrong answers: it always gives three stars.
local player = gameObject:GetComponent("TimelinePlayer")
local waiting, finished = false, false

local function when()
    return string.format("t=%.2f game=%.1f", player.time, LuaCall.GetTime())
end

-- Mix sounds of the timeline arrive here (the shell calls the global PlayMixSound): the line in
-- the current language.
local function OnMixSound(pack, file)
    local clip, length = Demo.Say(pack, file)
    print(string.format("story: voice %s/%s %s %s", pack, clip, when(), length > 0 and "spoken" or "silent"))
end

local function OnCaption(key)
    LuaCall.SetText(Caption, "", GetLang(key))
    print("story: caption " .. key .. " " .. when())
end

local function GoOn(how)
    if not waiting then return end
    waiting = false
    print("story: play request " .. how .. " " .. when())
    LuaMessenger.Broadcast("Play")
end

-- The timeline's step signal: it pauses here until the script asks it to play on ("Play",
-- which the MessengerLevelController answers).
local function OnStep()
    player:Pause()
    print("story: step " .. when() .. " caption=" .. LuaCall.GetText(Caption, ""))
    waiting = true
    DoTw.DoBreath(Hero, 2, 1.1)
    self:DelayCall(4.0, function() GoOn("by itself") end, false)
end

function awake()
    _G.PlayMixSound = OnMixSound
    local receiver = gameObject:GetComponent("SignalReceiverWithString")
    receiver:AddReaction("caption", OnCaption)
    receiver:AddReaction("step", OnStep)
    LuaCall.SetBtnText(Back, GetLang("back"))
    LuaCall.RegOnClick(Back, function() Demo.BackToHall() end)
    LuaCall.SetOptEvent(Hero, "PointClick", function(btn)
        if not waiting then return end
        Demo.Praise(btn)
        GoOn("by a tap")
    end, false)
end

function start()
    LuaCall.PlayMusic("demo/story", "story_bgm", 0.4)
    self:PlayTimeLine(transform, function()
        if finished then return end
        finished = true
        local x = Hero.localPosition.x
        print(string.format("story: finished game=%.1f hero=%.0f caption=%s", LuaCall.GetTime(), x,
            LuaCall.GetText(Caption, "")))
        Demo.FinishLevel(3)
    end)
end

function ondestroy()
    if _G.PlayMixSound == OnMixSound then _G.PlayMixSound = nil end
    print("story: closed")
end

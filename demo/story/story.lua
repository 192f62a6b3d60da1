-- The story level: the timeline walks Pip in, speaks and captions; at the step it pauses and
-- hands over; the script answers a second later with a play request.
local player = gameObject:GetComponent("TimelinePlayer")

local function when()
    return string.format("t=%.2f game=%.1f", player.time, LuaCall.GetTime())
end

-- Mix sounds of the timeline arrive here (the shell calls the global PlayMixSound).
_G.PlayMixSound = function(pack, file)
    print("story: voice " .. pack .. "/" .. file .. " " .. when())
    Voice.gameObject:GetComponent("AudioSource"):Play()
end

local function onStep()
    print("story: step " .. when() .. " caption=" .. LuaCall.GetText(Caption, ""))
    self:DelayCall(1.0, function()
        print("story: play request " .. when())
        LuaMessenger.Broadcast("Play")
    end, false)
end

function start()
    LuaMessenger.AddListener("StepStart", onStep)
    self:PlayTimeLine(transform, function()
        local x = Hero.position.x
        x = math.floor(x * 10 + 0.5) / 10  -- tenths, and no "-0.0"
        print(string.format("story: finished game=%.1f hero=%.1f caption=%s", LuaCall.GetTime(), x,
            LuaCall.GetText(Caption, "")))
    end)
end

function ondestroy()
    LuaMessenger.RemoveListener("StepStart", onStep)
end

-- Swipe level: one swipe across every dot; each dot the finger passes fades away, and when none
-- is left the level is won and ends on the result panel. Lifting the finger with dots still
-- left means another swipe: a gentle "try again", and one star less (at least one).
local done, lifts, down, lastLeft = false, 0, false, nil
local checker

function awake()
    LuaCall.SetText(Hint, "", GetLang("swipe_hint"))
    checker = Checker.gameObject:GetComponent("CheckPoints")
    checker:StartCheck(function()
        done = true
        local stars = math.max(1, 3 - lifts)
        print("swipe: all dots " .. stars .. " stars")
        LuaCall.SetText(Hint, "", GetLang("swipe_won"))
        Demo.Praise(nil)
        LuaCall.DelayCall(1.5, function() Demo.FinishLevel(stars) end)
    end, Dots)
end

function start()
    LuaCall.RegOnClick(Back, function() Demo.BackToHall() end)
    Demo.StartLevel("swipe", Hint)
end

function update()
    local left = checker:Left()
    if left ~= lastLeft then
        if lastLeft then
            -- Swiped dots fade away; the rest stay.
            local keep = {}
            for _, d in ipairs(checker:Remaining()) do keep[d.gameObject.name] = true end
            local names = {}
            for i = 0, 6 do
                local dot = Dots:Find("D" .. i)
                if dot and not keep["D" .. i] and dot.gameObject.activeSelf then LuaCall.SetActive(dot, false) end
                if keep["D" .. i] then names[#names + 1] = "D" .. i end
            end
            print("swipe: " .. left .. " left " .. table.concat(names, ","))
        end
        lastLeft = left
    end
    -- A lift after some dots were swiped, with others still there: that swipe missed some.
    local pressed = Input.GetMouseButton(0)
    if down and not pressed and not done and left > 0 and left < 7 then
        lifts = lifts + 1
        print("swipe: lifted with " .. left .. " left")
        Demo.Correct(nil)
    end
    down = pressed
end

function ondestroy()
    print("swipe: closed")
end

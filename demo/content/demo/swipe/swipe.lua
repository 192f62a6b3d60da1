-- Swipe level: one swipe across every dot; each dot the finger passes is counted, and when none
-- is left the level is won.
function awake()
    LuaCall.SetText(Hint, "", "Swipe across all the dots")
    local checker = Checker.gameObject:GetComponent("CheckPoints")
    checker:StartCheck(function()
        print("swipe: all dots")
        LuaCall.SetText(Hint, "", "Great swipe!")
        LuaCall.DelayCall(1.5, function() Demo.BackToHall() end)
    end, Dots)
end

function update()
    local checker = Checker.gameObject:GetComponent("CheckPoints")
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
end

function ondestroy()
    print("swipe: closed")
end

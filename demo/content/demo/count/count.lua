-- Counting level: count the pictures and answer on the digit keypad. Round one shows three
-- apples, round two four ducklings. A right answer is praised (a voice, a star, a burst of stars)
-- and the next round follows; a wrong one is gently corrected (a voice, and the answer slot
-- clears for another try). After the last round the level goes back to the hall.
local kVoices = "demo/count"
local rounds = {
    { group = Round1, answer = "3", en = "How many apples?", cn = "有几个苹果？" },
    { group = Round2, answer = "4", en = "How many ducklings?", cn = "有几只小鸭子？" },
}
local stars = { Stars:Find("Star0"), Stars:Find("Star1") }
local round, busy = 1, false
local keypad

local function Cn() return LuaCall.GetLanguage() == "CN" end

-- Speaks the voice line `line` ("right" or "again") in the current language on voice channel 1.
local function Say(line)
    local clip = "count_" .. line .. (Cn() and "_cn" or "_en")
    local length = LuaCall.PlaySound(kVoices, clip, false, nil, 1, 1)
    print(string.format("count: voice %s %s", clip, length > 0 and "playing" or "silent"))
end

local function ShowRound()
    local r = rounds[round]
    for i, other in ipairs(rounds) do LuaCall.SetActive(other.group, i == round) end
    local hint = Cn() and r.cn or r.en
    LuaCall.SetText(Hint, "", hint)
    busy = false
    print("count: round " .. round .. " " .. hint)
end

local function Right()
    busy = true
    print("count: right " .. rounds[round].answer)
    Say("right")
    LuaCall.SetActive(stars[round], true)
    DoTw.DoScale(stars[round], 0, 1, 0.3)
    LuaCall.GenStart(Burst, nil)
    LuaCall.DelayCall(1.5, function()
        keypad:BackSpace()
        if round < #rounds then
            round = round + 1
            ShowRound()
        else
            print("count: won " .. #rounds .. " stars")
            Demo.BackToHall()
        end
    end)
end

local function Wrong(answer)
    busy = true
    print("count: wrong " .. answer)
    Say("again")
    LuaCall.SetText(Hint, "", Cn() and "再数一数！" or "Count again!")
    LuaCall.DelayCall(0.8, function()
        keypad:BackSpace()
        busy = false
        LuaCall.SetText(Hint, "", Cn() and rounds[round].cn or rounds[round].en)
        print("count: slot cleared")
    end)
end

function awake()
    LuaCall.SetBtnText(Back, Cn() and "返回" or "Back")
    LuaCall.RegOnClick(Back, function() Demo.BackToHall() end)
    keypad = Keypad.gameObject:GetComponent("FigureInput")
    keypad:SetAction(function(answer)
        if busy then return end
        if answer == rounds[round].answer then Right() else Wrong(answer) end
    end)
    ShowRound()
end

function ondestroy()
    print("count: closed")
end

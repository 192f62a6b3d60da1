-- Counting level: count the pictures and answer on the digit keypad. Round one shows three
-- apples, round two four ducklings. A right answer is praised (its own voice line, a star of
-- the round, the shared praise's star and burst) and the next round follows; a wrong one is
-- gently corrected (a voice, a soft tone, and the answer slot clears for another try). After
-- the last round the level ends on the result panel: three stars, one less for each wrong
-- answer (at least one).
local kVoices = "demo/count"
local rounds = {
    { group = Round1, answer = "3", en = "How many apples?", cn = "有几个苹果？" },
    { group = Round2, answer = "4", en = "How many ducklings?", cn = "有几只小鸭子？" },
}
local stars = { Stars:Find("Star0"), Stars:Find("Star1") }
local round, busy, wrong = 1, false, 0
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
    Demo.Praise(stars[round], { voice = false })
    LuaCall.DelayCall(1.5, function()
        keypad:BackSpace()
        if round < #rounds then
            round = round + 1
            ShowRound()
        else
            local won = math.max(1, 3 - wrong)
            print("count: won " .. won .. " stars")
            Demo.FinishLevel(won)
        end
    end)
end

local function Wrong(answer)
    busy = true
    print("count: wrong " .. answer)
    wrong = wrong + 1
    Say("again")
    Demo.Correct(Hint, { voice = false })
    LuaCall.SetText(Hint, "", Cn() and "再数一数！" or "Count again!")
    LuaCall.DelayCall(0.8, function()
        keypad:BackSpace()
        busy = false
        LuaCall.SetText(Hint, "", Cn() and rounds[round].cn or rounds[round].en)
        print("count: slot cleared")
    end)
end

function awake()
    LuaCall.SetBtnText(Back, GetLang("back"))
    LuaCall.RegOnClick(Back, function() Demo.BackToHall() end)
    keypad = Keypad.gameObject:GetComponent("FigureInput")
    keypad:SetAction(function(answer)
        if busy then return end
        if answer == rounds[round].answer then Right() else Wrong(answer) end
    end)
    ShowRound()
end

function start()
    Demo.StartLevel("count", Hint)
end

function ondestroy()
    print("count: closed")
end

-- Lane race: tap the top, middle or bottom of the screen to change lanes. One rival after the
-- other comes up from behind the right edge and is overtaken (praise); touching a rival bumps
-- the car into another lane (a gentle word). Coins on the road are picked up. Once all three
-- rivals are behind, the race ends with 3 stars without a crash, 2 with one, 1 otherwise.
local mgr
local overtaken, crashes, coins = 0, 0, 0
local kRivals = 3

local function Finish()
    mgr.working = false
    local stars = crashes == 0 and 3 or (crashes == 1 and 2 or 1)
    print(string.format("race: finished first, %d crashes, %d coins, %d stars", crashes, coins, stars))
    LuaCall.SetText(Hint, "", "You won the race!")
    LuaCall.DelayCall(1.0, function() Demo.FinishLevel(stars) end)
end

local function OnChase()
    overtaken = overtaken + 1
    print(string.format("race: overtook rival %d", overtaken))
    Demo.Praise(nil)
    if overtaken >= kRivals then
        Finish()
    else
        LuaCall.DelayCall(0.8, function() mgr:ChaseOne() end)
    end
end

local function OnCrash()
    crashes = crashes + 1
    print("race: crash " .. crashes)
    LuaCall.SetText(Hint, "", "Watch out! Change lanes to pass.")
    Demo.Correct(nil)
end

local function OnItem(name)
    if string.sub(name, 1, 4) == "Coin" then
        coins = coins + 1
        print("race: coin " .. name)
        LuaCall.SetActive(Cars:Find(name), false)
    else
        print("race: touched " .. name)
    end
end

function awake()
    LuaCall.SetText(Hint, "", "Tap above or below the car to change lanes")
    mgr = Race.gameObject:GetComponent("DriveManager")
    mgr:SetCamera()
    mgr:Init(OnChase, OnCrash, OnItem)
    print(string.format("race: start at rank %d in lane %d", mgr.m_rank, MyCar.gameObject:GetComponent("RaceMyCar").currentTrack))
    LuaCall.DelayCall(1.0, function() mgr:ChaseOne() end)
end

local lastLane
function update()
    local lane = MyCar.gameObject:GetComponent("RaceMyCar").currentTrack
    if lane ~= lastLane then
        lastLane = lane
        print("race: lane " .. lane)
    end
end

function ondestroy()
    print("race: closed")
end

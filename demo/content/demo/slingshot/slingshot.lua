-- Slingshot level: tap a bird to hop onto the slingshot, pull it back and let go. A bird that
-- knocks out the pig is praised; one that lands without breaking it gets a gentle word and the
-- view comes back to the slingshot for the next bird. The level control hands the stars to the
-- result panel's shared score 6 s after the pig or the last bird is gone; the level then ends
-- through Demo.FinishLevel with that score.
local control
local birds = {}
local pigAlive = true
local brokeThisShot = false
local finished = false
local reported, seated, launched = {}, {}, {}

local function CameraHome()
    local cam = Camera.main
    if cam then DoTw.DoMove(cam.transform, Vector3(0, 0, -10), 0.6) end
end

function awake()
    LuaCall.SetText(Hint, "", "Tap a bird, pull it back and let go!")
    control = Control.gameObject:GetComponent("SlingshotLevel2Control")
    birds = { FirstBird, SecondBird }
    FinishUi.isFinish = false
    FinishUi.MyScore = 0
    print("slingshot: ready")
end

function update()
    if pigAlive and IsNull(Pig) then
        pigAlive = false
        brokeThisShot = true
        print("slingshot: pig knocked out")
        LuaCall.SetText(Hint, "", "Great shot!")
        Demo.Praise(nil)
    end
    for i, bird in ipairs(birds) do
        if bird and IsNull(bird) then
            birds[i] = false
            print("slingshot: bird " .. i .. " gone")
            if not brokeThisShot then
                LuaCall.SetText(Hint, "", "Almost! Try the next bird.")
                Demo.Correct(nil)
            end
            brokeThisShot = false
            CameraHome()
        elseif bird then
            local b = bird.gameObject:GetComponent("Bird1")
            if b.isReady and not seated[i] then
                seated[i] = true
                print("slingshot: bird " .. i .. " on the slingshot")
            end
            if b.IsLaunched and not launched[i] then
                launched[i] = true
                print("slingshot: bird " .. i .. " thrown")
            end
            if b.HasHit and not reported[i] then
                reported[i] = true
                local p = bird.position
                print(string.format("slingshot: bird %d landed at %.1f %.1f", i, p.x, p.y))
            end
        end
    end
    if not finished and FinishUi.isFinish then
        finished = true
        local stars = FinishUi.MyScore
        print(string.format("slingshot: level over, %d stars", stars))
        Demo.FinishLevel(stars)
    end
end

function ondestroy()
    local cam = Camera.main
    if cam then cam.transform.position = Vector3(0, 0, -10) end
    print("slingshot: closed")
end

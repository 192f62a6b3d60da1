-- Snake level: the snake crawls on the meadow toward the finger. Each berry it eats makes it
-- one segment longer; bumping into the meadow's edge turns it back with a gentle correction.
-- A finger held beyond the meadow leads the snake to its nearest grass instead. Five berries
-- win: three stars without a bump, two with one or two, one with more.
local snake
local total, eaten, bumps = 5, 0, 0
local playing = false
local done = {}
local halfW, halfH, margin = 550, 260, 34
local eatRadius = 56

local function HeadPos()
    return Field:InverseTransformPoint(Head.position)
end

-- Segments come from the pool after the head; the head stays drawn on top.
local function Grow()
    snake:AddBody()
    Head:SetAsLastSibling()
end

local function Won()
    playing = false
    snake.isGameRunning = false
    local stars = bumps == 0 and 3 or (bumps <= 2 and 2 or 1)
    print(string.format("snake: won, %d segments, %d bumps", snake:BodyCount(), bumps))
    LuaCall.SetText(Hint, "", "Yum! The snake is full!")
    LuaCall.DelayCall(1.0, function() Demo.FinishLevel(stars) end)
end

local function Eat(berry)
    eaten = eaten + 1
    Demo.Praise(berry)
    Grow()
    print(string.format("snake: ate %s, %d segments", berry.gameObject.name, snake:BodyCount()))
    LuaCall.DelayCall(0.3, function() LuaCall.SetActive(berry, false) end)
    if eaten == total then
        Won()
    else
        LuaCall.SetText(Hint, "", string.format("Berries: %d of %d", eaten, total))
    end
end

-- The head left the meadow: it is put back inside and turned toward the middle.
local function Bump(p)
    bumps = bumps + 1
    print("snake: bumped the edge")
    Demo.Correct(nil)
    LuaCall.SetText(Hint, "", "Oops! Stay on the grass")
    local x = math.max(-halfW + margin, math.min(halfW - margin, p.x))
    local y = math.max(-halfH + margin, math.min(halfH - margin, p.y))
    Head.position = Field:TransformPoint(Vector3(x, y, 0))
    snake:Turn(Vector3(-x, -y, 0))
end

function awake()
    snake = SnakeRoot.gameObject:GetComponent("Snake")
    LuaCall.SetText(Hint, "", "Lead the snake to the berries")
    -- The first segments are made when the snake first runs; then it sets off to the right.
    LuaCall.DelayCall(0.2, function()
        Head:SetAsLastSibling()
        snake:Turn(Vector3(1, 0, 0))
        snake.isGameRunning = true
        playing = true
        print(string.format("snake: ready, %d segments", snake:BodyCount()))
    end)
end

function update()
    if not playing then return end
    local p = HeadPos()
    if Input.GetMouseButton(0) then
        local m = Input.mousePosition
        local f = RectTransformUtility.ScreenPointToLocalPointInRectangle(Field, Vector2(m.x, m.y))
        if f then
            -- A finger beyond the meadow leads the snake to the nearest grass, not off it.
            local tx = math.max(-halfW + margin, math.min(halfW - margin, f.x))
            local ty = math.max(-halfH + margin, math.min(halfH - margin, f.y))
            local dx, dy = tx - p.x, ty - p.y
            -- A finger on the head leaves the snake crawling on the way it goes.
            if dx * dx + dy * dy > 30 * 30 then snake:Turn(Vector3(dx, dy, 0)) end
        end
    end
    if math.abs(p.x) > halfW or math.abs(p.y) > halfH then
        Bump(p)
        return
    end
    for i = 1, total do
        local berry = Berries:Find("B" .. i)
        if berry and berry.gameObject.activeSelf and not done[i] then
            local b = berry.localPosition
            local dx, dy = b.x - p.x, b.y - p.y
            if dx * dx + dy * dy < eatRadius * eatRadius then
                done[i] = true
                Eat(berry)
                if not playing then return end
            end
        end
    end
end

function ondestroy()
    print("snake: closed")
end

-- Bubbles level: bubbles rise from the bottom of the bath, grow and fade away at the top.
-- Touching a bubble (a tap, or a finger swept through) pops it; a tap on plain water is
-- gently corrected. Eight bubbles popped win: three stars with no miss, two with one or two,
-- one with more.
local goal, popped, misses = 8, 0, 0
local playing = false
local popRadius = 75

local function Won()
    playing = false
    Emitter.gameObject:GetComponent("BubbleCreator").enabled = false
    print(string.format("bubbles: won, %d misses", misses))
    LuaCall.SetText(Hint, "", "Hooray! All the bubbles popped!")
    LuaCall.DelayCall(1.0, function() Demo.FinishLevel(misses == 0 and 3 or (misses <= 2 and 2 or 1)) end)
end

-- A popped bubble grows for a moment and is gone; the pool launches it again later.
local function Pop(bubble)
    popped = popped + 1
    print(string.format("bubbles: popped %d", popped))
    Demo.Praise(bubble)
    LuaCall.SetActive(bubble, false)
    if popped == goal then
        Won()
    else
        LuaCall.SetText(Hint, "", string.format("Pop! %d of %d", popped, goal))
    end
end

-- The active bubble under the point `f` (local to the water), or nil.
local function BubbleAt(f)
    for i = 0, Emitter.childCount - 1 do
        local b = Emitter:GetChild(i)
        if b.gameObject.activeSelf then
            local p = b.localPosition
            local r = popRadius * math.max(1, b.localScale.x)
            local dx, dy = p.x - f.x, p.y - f.y
            if dx * dx + dy * dy < r * r then return b end
        end
    end
    return nil
end

function awake()
    -- The bubbles rise from four spots along the bottom of the bath.
    Emitter.gameObject:GetComponent("BubbleCreator").StartPosList = {
        Vector3(-420, -330, 0), Vector3(-140, -330, 0), Vector3(140, -330, 0), Vector3(420, -330, 0) }
    LuaCall.SetText(Hint, "", "Pop the bubbles!")
    playing = true
    print("bubbles: ready")
end

function update()
    if not playing or not Input.GetMouseButton(0) then return end
    local m = Input.mousePosition
    local f = RectTransformUtility.ScreenPointToLocalPointInRectangle(Water, Vector2(m.x, m.y))
    if not f then return end
    local b = BubbleAt(f)
    if b then
        Pop(b)
    elseif Input.GetMouseButtonDown(0) then
        misses = misses + 1
        print("bubbles: missed")
        Demo.Correct(nil)
        LuaCall.SetText(Hint, "", "Try touching a bubble")
    end
end

function ondestroy()
    print("bubbles: closed")
end

-- Bubbles level: four rows of bubbles rise from the bottom of the bath, each with its own
-- rhythm, grow and fade away at the top. Touching a bubble (a tap, or a finger swept through)
-- pops it; a touch on plain water is gently corrected. Eight bubbles popped win, and the ones
-- still rising pop for joy: three stars with no miss, two with one or two, one with more.
local goal, popped, misses = 8, 0, 0
local playing = false
local popRadius = 75
local rows = {}

local function EachActiveBubble(fn)
    for _, row in ipairs(rows) do
        for i = 0, row.node.childCount - 1 do
            local b = row.node:GetChild(i)
            if b.gameObject.activeSelf and fn(b, row.node) then return end
        end
    end
end

local function Won()
    playing = false
    for _, row in ipairs(rows) do row.creator.enabled = false end
    EachActiveBubble(function(b) LuaCall.SetActive(b, false) end)
    print(string.format("bubbles: won, %d misses", misses))
    LuaCall.SetText(Hint, "", "Hooray! All the bubbles popped!")
    LuaCall.DelayCall(1.0, function() Demo.FinishLevel(misses == 0 and 3 or (misses <= 2 and 2 or 1)) end)
end

-- A popped bubble is gone at once; its row launches it again later.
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
    local found
    EachActiveBubble(function(b, row)
        local p = row.localPosition + b.localPosition
        local r = popRadius * math.max(1, b.localScale.x)
        local dx, dy = p.x - f.x, p.y - f.y
        if dx * dx + dy * dy < r * r then
            found = b
            return true
        end
    end)
    return found
end

function awake()
    for i = 1, 4 do
        local node = Emitters:Find("E" .. i)
        rows[#rows + 1] = { node = node, creator = node.gameObject:GetComponent("BubbleCreator") }
    end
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

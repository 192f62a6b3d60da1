-- The first scene: a star, a title and a button. The button plays a pop, sends the star
-- across the screen with a tween and then opens the second scene.
local title, go

function start()
    -- Other root nodes of the scene are found by name once the scene is alive.
    title = Node.Find("Title")
    go = Node.Find("Go")
    LuaCall.SetText(title, "", "Hello, Sprout!")
    LuaCall.SetBtnText(go, "Go")
    LuaCall.RegOnClick(go, OnGo)
    DoTw.DoBreath(go, -1, 1.08)
    print("game: ready")
end

function OnGo()
    print("game: go")
    DoTw.DoKillAll(go)
    Pop.gameObject:GetComponent("AudioSource"):Play()
    DoTw.DoMove(Star, Vector3(4, 0, 0), 1.0, function()
        print("game: the star arrived")
        Scenes.Load("Two.scene.json")
    end)
end

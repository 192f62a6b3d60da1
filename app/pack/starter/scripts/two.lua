-- The second scene: a message and a button back to the first one.
function awake()
    LuaCall.SetText(transform, "Message", "Well done!")
    LuaCall.SetBtnText(Back, "Again")
    LuaCall.RegOnClick(Back, function()
        print("two: again")
        Scenes.Load("Main.scene.json")
    end)
end

function start()
    print("two: ready")
end

/*
 * Checks that a script function belongs to a given Lua environment and calls it without arguments,
 * leaving the Lua stack at its former height.
 */
#include "script/LuaCalls.h"

#include <stdexcept>

#include <lua.hpp>

#include "engine/lua/LuaEnv.h"
#include "engine/lua/LuaProtected.h"
#include "engine/lua/LuaRuntime.h"

std::shared_ptr<engine::LuaFunction> LuaCalls::OfEnv(const std::shared_ptr<engine::ScriptFunction>& fn,
                                                     engine::LuaEnv& env) {
    auto lua = std::dynamic_pointer_cast<engine::LuaFunction>(fn);
    lua_State* L = env.State();
    // A null fn fails the cast and also ends here as nullptr.
    if (!lua || !L || !lua->BelongsTo(&engine::LuaRuntime::From(L))) return nullptr;
    return lua;
}

void LuaCalls::CallNoArgs(engine::LuaEnv& env, const engine::LuaFunction& fn) {
    if (!fn.IsAlive()) return;
    lua_State* L = env.State();
    // Two slots are needed: one for the error handler and one for the function above it.
    if (!lua_checkstack(L, 2)) throw std::runtime_error("Lua stack overflow");
    int top = lua_gettop(L);
    int handler = engine::LuaProtected::PushHandler(L);
    fn.Push(L);
    engine::LuaProtected::Call(L, 0, 0, handler, "");  // on failure the stack is already cut back
    lua_settop(L, top);
}

/*
 * Copies a Lua table of strings into a C++ map and calls Lua functions directly on the Lua stack.
 * An instance serves one payload: the first accepted TryCall runs Prepare, which leaves the error
 * handler and the payload on the stack, later calls build on top of them, and the destructor cuts
 * the stack back.
 */
#include "services/EventMgrLua.h"

#include <stdexcept>

#include <lua.hpp>

#include "engine/lua/LuaEnv.h"
#include "engine/lua/LuaFunction.h"
#include "engine/lua/LuaProtected.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/lua/LuaStack.h"
#include "engine/lua/LuaStackGuard.h"

using engine::LuaStackGuard;

// The globals table and the map are read raw, so no metamethods run.
void EventMgrLua::ReadKeyMap(engine::LuaEnv* env, std::string_view global, StringMap<std::string>& out) {
    if (!env) return;
    lua_State* L = env->State();
    LuaStackGuard guard(L);
    // Four slots: the globals table, the map, and the key and value of the current entry.
    if (!lua_checkstack(L, 4)) return;
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushlstring(L, global.data(), global.size());
    if (lua_rawget(L, -2) == LUA_TTABLE) {
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            // Types are checked first: lua_tolstring on a number key would confuse lua_next.
            if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TSTRING) {
                size_t kl = 0, vl = 0;
                const char* k = lua_tolstring(L, -2, &kl);
                const char* v = lua_tolstring(L, -1, &vl);
                out.insert_or_assign(std::string(k, kl), std::string(v, vl));
            }
            // Drops the value but leaves the key, which lua_next needs to find the next entry.
            lua_pop(L, 1);
        }
    }
    // Removes the global's value, whatever its type, and the globals table; lua_next has already
    // popped the last key.
    lua_pop(L, 2);
}

// The pointer is borrowed from the handler, which must outlive it.
engine::LuaFunction* EventMgrLua::AsLuaFunction(const EventHandlerDelegate2Lua& handler) {
    return dynamic_cast<engine::LuaFunction*>(handler.Script().get());
}

EventMgrLua::EventMgrLua(engine::LuaEnv* env, const engine::Value& data) : data_(data) {
    if (env) {
        L_ = env->State();
        runtime_ = &engine::LuaRuntime::From(L_);
    }
}

// When a handler has closed the runtime, L_ must not be touched any more; hold_ keeps the runtime
// object itself alive for this test.
EventMgrLua::~EventMgrLua() {
    if (prepared_ && hold_->IsOpen()) lua_settop(L_, top_);
}

// TryCall makes no stack check of its own and relies on the room reserved here.
void EventMgrLua::Prepare() {
    if (!lua_checkstack(L_, 8)) throw std::runtime_error("Lua stack overflow");
    hold_ = runtime_->shared_from_this();
    top_ = lua_gettop(L_);
    handler_ = engine::LuaProtected::PushHandler(L_);
    engine::LuaStack::Push(L_, data_);
    payload_ = lua_gettop(L_);
    prepared_ = true;
}

bool EventMgrLua::TryCall(engine::LuaFunction& fn, const engine::Value& target) {
    if (!runtime_ || !fn.BelongsTo(runtime_)) return false;
    if (!prepared_) Prepare();
    LuaStackGuard guard(L_);
    fn.Push(L_);
    engine::LuaStack::Push(L_, target);
    lua_createtable(L_, 0, 1);
    // lua_setfield pops the value it stores, so a copy is pushed and the original stays in its
    // slot for the next handler.
    lua_pushvalue(L_, payload_);
    lua_setfield(L_, -2, "data");
    // On an error the stack is cut back below the handler; the destructor puts it right.
    engine::LuaProtected::Call(L_, 2, 0, handler_, "");
    return true;
}

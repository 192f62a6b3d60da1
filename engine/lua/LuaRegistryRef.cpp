/*
 * Anchors a Lua value in the registry through luaL_ref and hands the slot number to the runtime
 * for later release; the shared runtime pointer keeps that hand-over valid after the state has
 * closed.
 */
#include "engine/lua/LuaRegistryRef.h"

#include <lua.hpp>

#include "engine/lua/LuaRuntime.h"

namespace engine {

LuaRegistryRef::LuaRegistryRef(lua_State* L, int idx)
    : runtime_(LuaRuntime::From(L).shared_from_this()), identity_(lua_topointer(L, idx)) {
    lua_pushvalue(L, idx);
    ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
}

LuaRegistryRef::~LuaRegistryRef() { runtime_->DeferUnref(ref_); }

bool LuaRegistryRef::IsAlive() const { return runtime_->IsOpen(); }

lua_State* LuaRegistryRef::State() const { return runtime_->State(); }

void LuaRegistryRef::Push(lua_State* L) const { lua_rawgeti(L, LUA_REGISTRYINDEX, ref_); }

}  // namespace engine

/*
 * Ties the runtime to its Lua state through the extra space and queues registry references until
 * ReleaseDeferred frees them. Once closing begins, DeferUnref and ReleaseDeferred leave the state
 * alone, and EndClose drops the queue.
 */
#include "engine/lua/LuaRuntime.h"

namespace engine {

void LuaRuntime::Attach(lua_State* L) {
    L_ = L;
    closing_ = false;
    *static_cast<LuaRuntime**>(lua_getextraspace(L)) = this;
}

void LuaRuntime::EndClose() {
    L_ = nullptr;
    deferred_.clear();
}

void LuaRuntime::DeferUnref(int ref) noexcept {
    if (!IsOpen() || ref == LUA_NOREF || ref == LUA_REFNIL) return;
    try {
        deferred_.push_back(ref);
    } catch (...) {
        luaL_unref(L_, LUA_REGISTRYINDEX, ref);  // no memory for the list: release at once
    }
}

void LuaRuntime::ReleaseDeferred() {
    if (!IsOpen()) return;
    for (int ref : deferred_) luaL_unref(L_, LUA_REGISTRYINDEX, ref);
    deferred_.clear();
}

}  // namespace engine

#pragma once
// Checks, in debug builds, that a scope leaves the Lua stack as it found it (plus `delta`
// values it promises to leave). Release builds compile it away.
//
// The guard has a destructor in debug builds, so it must never be alive where a Lua error can
// be raised: use it in C++ helpers, not around lua_error.
#include <exception>

#include <lua.hpp>

namespace engine {

class LuaStackGuard {
public:
#ifndef NDEBUG
    explicit LuaStackGuard(lua_State* L, int delta = 0)
        : L_(L), expected_(lua_gettop(L) + delta), exceptions_(std::uncaught_exceptions()) {}
    ~LuaStackGuard() {
        // An exception in flight means the scope was left early; its owner restores the stack.
        if (std::uncaught_exceptions() == exceptions_ && lua_gettop(L_) != expected_) Fail(lua_gettop(L_), expected_);
    }
#else
    explicit LuaStackGuard(lua_State*, int = 0) {}
#endif
    LuaStackGuard(const LuaStackGuard&) = delete;
    LuaStackGuard& operator=(const LuaStackGuard&) = delete;

private:
#ifndef NDEBUG
    [[noreturn]] static void Fail(int top, int expected);
    lua_State* L_;
    int expected_;
    int exceptions_;
#endif
};

}  // namespace engine

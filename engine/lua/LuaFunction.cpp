/*
 * Calls a Lua function from C++ through a registry reference. Both public call methods check that
 * the environment is alive, let CallOnStack push the handler, function and arguments and run the
 * call, then convert the results and cut the stack back to its earlier top.
 */
#include "engine/lua/LuaFunction.h"

#include <stdexcept>

#include <lua.hpp>

#include "engine/lua/LuaProtected.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/lua/LuaStack.h"
#include "engine/lua/LuaStackGuard.h"

namespace engine {

namespace {
constexpr size_t kMaxArgs = 200;
}

std::shared_ptr<LuaFunction> LuaFunction::FromStack(lua_State* L, int idx) { return std::make_shared<LuaFunction>(L, idx); }

LuaFunction::LuaFunction(lua_State* L, int idx) : ref_(L, idx) {}

LuaFunction::~LuaFunction() = default;

bool LuaFunction::IsAlive() const { return ref_.IsAlive(); }

void LuaFunction::Push(lua_State* L) const { ref_.Push(L); }

// Calls the function; on return its results are on the stack above the returned top.
int LuaFunction::CallOnStack(std::span<const Value> args, int nresults) {
    lua_State* L = ref_.State();
    if (args.size() > kMaxArgs) throw std::invalid_argument("too many arguments for a Lua function");
    int top = lua_gettop(L);
    // The eight slots beyond the arguments leave room for the handler, the function and
    // temporaries: 3 arguments ask for 11.
    if (!lua_checkstack(L, static_cast<int>(args.size()) + 8)) throw std::runtime_error("Lua stack overflow");
    int handler = LuaProtected::PushHandler(L);
    Push(L);
    try {
        for (const Value& a : args) LuaStack::Push(L, a);
    } catch (...) {
        lua_settop(L, top);
        throw;
    }
    LuaProtected::Call(L, static_cast<int>(args.size()), nresults, handler, "");
    // The handler lies below the results, so removing it moves the first result to top + 1, where
    // CallMulti starts reading.
    lua_remove(L, handler);
    return top;
}

Value LuaFunction::Call(std::span<const Value> args) {
    if (!IsAlive()) return {};
    lua_State* L = ref_.State();
    LuaStackGuard guard(L);
    int top = CallOnStack(args, 1);
    try {
        Value v = LuaStack::ToValue(L, -1);
        lua_settop(L, top);
        return v;
    } catch (...) {
        lua_settop(L, top);
        throw;
    }
}

ValueList LuaFunction::CallMulti(std::span<const Value> args) {
    if (!IsAlive()) return {};
    lua_State* L = ref_.State();
    LuaStackGuard guard(L);
    int top = CallOnStack(args, LUA_MULTRET);
    ValueList out;
    try {
        // With top 4 and 7 values on the stack, n is 3 and the results sit at 5, 6 and 7.
        int n = lua_gettop(L) - top;
        out.reserve(static_cast<size_t>(n));
        for (int i = 1; i <= n; ++i) out.push_back(LuaStack::ToValue(L, top + i));
    } catch (...) {
        lua_settop(L, top);
        throw;
    }
    lua_settop(L, top);
    return out;
}

}  // namespace engine

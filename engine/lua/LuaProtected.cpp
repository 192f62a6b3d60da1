#include "engine/lua/LuaProtected.h"

#include <string>

#include "engine/lua/LuaRuntime.h"

namespace engine {
namespace {

// Error texts are kept short: a script may raise a huge string, and copying it must not be
// what runs the process out of memory.
constexpr size_t kMaxErrorText = 8192;

std::string CopyCapped(lua_State* L, int index) {
    size_t len = 0;
    const char* text = lua_tolstring(L, index, &len);
    if (!text) return {};
    if (len <= kMaxErrorText) return std::string(text, len);
    return std::string(text, kMaxErrorText) + "... (" + std::to_string(len) + " bytes)";
}

}  // namespace

// Runs inside the failed call, before the stack unwinds: turns the error object into
// {message, traceback, chunk}. Uses the Lua API only.
int LuaProtected::Handler(lua_State* L) {
    // Building the report must not fail for the memory limit the script ran into.
    LuaRuntime& rt = LuaRuntime::From(L);
    ++rt.boundDepth;
    int t = lua_type(L, 1);
    if (t == LUA_TSTRING || t == LUA_TNUMBER) {
        lua_pushvalue(L, 1);
        lua_tostring(L, -1);
    } else if (!(luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING)) {
        lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    int message = lua_gettop(L);
    lua_createtable(L, 3, 0);
    lua_pushvalue(L, message);
    lua_rawseti(L, -2, 1);
    luaL_traceback(L, L, nullptr, 1);
    lua_rawseti(L, -2, 2);
    lua_Debug ar;
    for (int level = 1; lua_getstack(L, level, &ar); ++level) {
        if (!lua_getinfo(L, "S", &ar)) break;
        if (ar.what[0] == 'L' || ar.what[0] == 'm') {
            const char* source = ar.source;
            if (source[0] == '=' || source[0] == '@')
                lua_pushstring(L, source + 1);
            else
                lua_pushstring(L, ar.short_src);
            lua_rawseti(L, -2, 3);
            break;
        }
    }
    --rt.boundDepth;
    return 1;
}

int LuaProtected::PushHandler(lua_State* L) {
    lua_pushcfunction(L, Handler);
    return lua_gettop(L);
}

void LuaProtected::Call(lua_State* L, int nargs, int nresults, int handlerIndex, std::string_view chunkName) {
    LuaRuntime& rt = LuaRuntime::From(L);
    // The limits apply to the Lua code of this call, also when it runs inside a bound call;
    // the depths are put back afterwards whatever way the call ends.
    const int boundDepth = rt.boundDepth;
    if (rt.protectedDepth++ == 0) rt.callStart = std::chrono::steady_clock::now();
    rt.boundDepth = 0;
    int status = lua_pcall(L, nargs, nresults, handlerIndex);
    rt.boundDepth = boundDepth;
    --rt.protectedDepth;
    if (status == LUA_OK) return;
    std::string message, traceback, chunk(chunkName);
    if (lua_type(L, -1) == LUA_TTABLE) {
        if (lua_rawgeti(L, -1, 1) == LUA_TSTRING) message = CopyCapped(L, -1);
        lua_pop(L, 1);
        if (lua_rawgeti(L, -1, 2) == LUA_TSTRING) traceback = CopyCapped(L, -1);
        lua_pop(L, 1);
        if (lua_rawgeti(L, -1, 3) == LUA_TSTRING) chunk = CopyCapped(L, -1);
        lua_pop(L, 1);
    } else if (lua_type(L, -1) == LUA_TSTRING) {
        message = CopyCapped(L, -1);  // out of memory, or an error inside the handler
    } else {
        message = "Lua error";
    }
    lua_settop(L, handlerIndex - 1);
    throw LuaError(std::move(message), std::move(chunk), std::move(traceback));
}

}  // namespace engine

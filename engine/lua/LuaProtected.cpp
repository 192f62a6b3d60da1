#include "engine/lua/LuaProtected.h"

#include <string>

namespace engine {

// Runs inside the failed call, before the stack unwinds: turns the error object into
// {message, traceback, chunk}. Uses the Lua API only.
int LuaProtected::Handler(lua_State* L) {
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
    return 1;
}

int LuaProtected::PushHandler(lua_State* L) {
    lua_pushcfunction(L, Handler);
    return lua_gettop(L);
}

void LuaProtected::Call(lua_State* L, int nargs, int nresults, int handlerIndex, std::string_view chunkName) {
    int status = lua_pcall(L, nargs, nresults, handlerIndex);
    if (status == LUA_OK) return;
    std::string message, traceback, chunk(chunkName);
    if (lua_type(L, -1) == LUA_TTABLE) {
        if (lua_rawgeti(L, -1, 1) == LUA_TSTRING) message = lua_tostring(L, -1);
        lua_pop(L, 1);
        if (lua_rawgeti(L, -1, 2) == LUA_TSTRING) traceback = lua_tostring(L, -1);
        lua_pop(L, 1);
        if (lua_rawgeti(L, -1, 3) == LUA_TSTRING) chunk = lua_tostring(L, -1);
        lua_pop(L, 1);
    } else if (lua_type(L, -1) == LUA_TSTRING) {
        message = lua_tostring(L, -1);  // out of memory, or an error inside the handler
    } else {
        message = "Lua error";
    }
    lua_settop(L, handlerIndex - 1);
    throw LuaError(std::move(message), std::move(chunk), std::move(traceback));
}

}  // namespace engine

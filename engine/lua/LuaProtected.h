#pragma once
// Protected calls from C++ into Lua. Every call of Lua code goes through lua_pcall with the
// binding's message handler, and a failure becomes a LuaError with message, chunk and traceback.
#include <string_view>

#include <lua.hpp>

#include "engine/lua/LuaError.h"

namespace engine {

class LuaProtected {
public:
    // Pushes the message handler; returns its stack index.
    static int PushHandler(lua_State* L);
    // lua_pcall(nargs, nresults) with the handler at handlerIndex. On failure the stack is cut
    // back to below the handler and LuaError is thrown; `chunkName` names the chunk when the
    // error comes from no Lua function.
    static void Call(lua_State* L, int nargs, int nresults, int handlerIndex, std::string_view chunkName);

private:
    static int Handler(lua_State* L);
};

}  // namespace engine

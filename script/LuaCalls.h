#pragma once
// The script components' hot call: a Lua function without arguments or results, straight on
// the Lua API (no argument or result conversion). A Lua error throws engine::LuaError.
#include <memory>

#include "engine/lua/LuaFunction.h"

struct lua_State;

namespace engine {
class LuaEnv;
}

class LuaCalls {
public:
    // fn as a function of env, for CallNoArgs; nullptr when it is not one (native functions,
    // functions of another environment).
    static std::shared_ptr<engine::LuaFunction> OfEnv(const std::shared_ptr<engine::ScriptFunction>& fn,
                                                      engine::LuaEnv& env);
    // Calls fn (a function of env). fn is not touched once the call has begun, so the call may
    // drop the last handle to it.
    static void CallNoArgs(engine::LuaEnv& env, const engine::LuaFunction& fn);
};

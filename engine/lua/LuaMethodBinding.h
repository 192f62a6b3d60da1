#pragma once
// Dispatcher closures for reflected methods. One closure per method group and state (shared by
// every class that inherits the method), with the group as its only upvalue; a call resolves
// the overload by argument count and kinds and invokes the compile-time generated wrapper.
//
// Instance methods take the object as argument 1 (obj:Method(...)); static methods take their
// arguments from 1 (Class.Method(...)).
#include <lua.hpp>

#include "engine/reflect/TypeInfo.h"

namespace engine {

class LuaMethodBinding {
public:
    // Creates the per-state closure cache.
    static void Install(lua_State* L);
    // Pushes the dispatcher of group (instance or static, as its overloads are declared).
    static void Push(lua_State* L, const MethodGroup& group);
    // Calls a static group with its arguments starting at stack index base (inside a bound call).
    static int InvokeStatic(lua_State* L, const MethodGroup& group, int base);

private:
    static int CallMethod(lua_State* L);
    static int CallStatic(lua_State* L);
    // The overload for args; throws ArgumentError or std::runtime_error when none fits.
    static const MethodInfo& Resolve(lua_State* L, const MethodGroup& group, const CallArgs& args, int base);
};

}  // namespace engine

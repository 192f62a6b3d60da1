#pragma once
// Dispatchers for reflected methods. A call resolves the overload by argument count and kinds
// and invokes the compile-time generated wrapper of the registry.
//
// Each method group is pushed as a light C function from a fixed pool of trampolines made at
// compile time, one per slot of a process-wide table of groups: the function finds its group
// with one load instead of reading a closure upvalue through the Lua API. When the pool is
// used up, groups are pushed as closures holding the group as their upvalue.
//
// Instance methods take the object as argument 1 (obj:Method(...)); static methods take their
// arguments from 1 (Class.Method(...)).
#include <cstddef>

#include <lua.hpp>

#include "engine/reflect/TypeInfo.h"

namespace engine {

class LuaMethodBinding {
public:
    // Creates the per-state cache of pushed dispatchers.
    static void Install(lua_State* L);
    // Pushes the dispatcher of group (instance or static, as its overloads are declared).
    static void Push(lua_State* L, const MethodGroup& group);
    // Calls a static group with its arguments starting at stack index base (inside a bound call).
    static int InvokeStatic(lua_State* L, const MethodGroup& group, int base);

    static constexpr size_t kTrampolines = 2048;

private:
    static int DispatchMethod(lua_State* L, const MethodGroup& group);
    static int DispatchStatic(lua_State* L, const MethodGroup& group);
    template <size_t I>
    static int MethodTrampoline(lua_State* L);
    template <size_t I>
    static int StaticTrampoline(lua_State* L);
    template <size_t... I>
    static const lua_CFunction* Trampolines(bool isStatic, std::index_sequence<I...>);
    static int CallMethod(lua_State* L);  // closure fallbacks
    static int CallStatic(lua_State* L);
    // The overload for args; throws ArgumentError or std::runtime_error when none fits.
    static const MethodInfo& Resolve(lua_State* L, const MethodGroup& group, const CallArgs& args, int base);
};

}  // namespace engine

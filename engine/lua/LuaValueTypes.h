#pragma once
// Value types in Lua: Vector2, Vector3, Vector4, Quaternion, Color and Rect are userdata holding
// the C++ value, with fields, methods, arithmetic metamethods and a global class table each
// (Vector3.New(x, y, z), Vector3(x, y, z), Vector3.zero, Vector3.Lerp(...)). They are copied
// by value whenever they cross between Lua and C++.
//
// A value is recognised by its metatable's address, cached per state, so marshalling a vector
// costs a few stack operations and no string lookups.
#include <cstring>
#include <type_traits>

#include <lua.hpp>

#include "engine/core/Math.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/Value.h"

namespace engine {

template <class T>
struct LuaValueTraits;

#define SPROUT_LUA_VALUE_TRAITS(T)                                          \
    template <>                                                            \
    struct LuaValueTraits<T> {                                             \
        static constexpr LuaValueType kType = LuaValueType::T;             \
        static constexpr int kIndex = static_cast<int>(LuaValueType::T);   \
        static constexpr ValueKind kKind = ValueKind::T;                   \
        static constexpr const char* kName = #T;                           \
    };
SPROUT_LUA_VALUE_TRAITS(Vector2)
SPROUT_LUA_VALUE_TRAITS(Vector3)
SPROUT_LUA_VALUE_TRAITS(Vector4)
SPROUT_LUA_VALUE_TRAITS(Quaternion)
SPROUT_LUA_VALUE_TRAITS(Color)
SPROUT_LUA_VALUE_TRAITS(Rect)
#undef SPROUT_LUA_VALUE_TRAITS

class LuaValueTypes {
public:
    // Creates the metatables and the global class tables.
    static void Install(lua_State* L);

    template <class T>
    static void Push(lua_State* L, const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        void* mem = lua_newuserdatauv(L, sizeof(T), 0);
        std::memcpy(mem, &v, sizeof(T));
        lua_rawgeti(L, LUA_REGISTRYINDEX, LuaRuntime::From(L).valueMetaRef[LuaValueTraits<T>::kIndex]);
        lua_setmetatable(L, -2);
    }

    // The value at idx when it is a T, else nullptr.
    template <class T>
    static T* To(lua_State* L, int idx) {
        void* p = lua_touserdata(L, idx);  // light userdata has no length: it fails the size test
        if (!p || !lua_getmetatable(L, idx)) return nullptr;
        const void* meta = lua_topointer(L, -1);
        lua_pop(L, 1);
        if (meta != LuaRuntime::From(L).valueMeta[LuaValueTraits<T>::kIndex] || lua_rawlen(L, idx) != sizeof(T))
            return nullptr;
        return static_cast<T*>(p);
    }

    // Which value type the value at idx is; LuaValueType::Count when it is none.
    static LuaValueType TypeAt(lua_State* L, int idx);
    // The value at idx as a Value; false when it is not a value type.
    static bool ToValue(lua_State* L, int idx, Value& out);
    static const char* Name(LuaValueType type);
};

}  // namespace engine

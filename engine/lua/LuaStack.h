#pragma once
// Conversions between Values and the Lua stack.
//
// To Lua: ValueList -> array table, ValueMap -> table, objects -> object userdata, value types ->
// value userdata, LuaTable/LuaFunction of this state -> the Lua value itself, any other
// ScriptFunction -> a callable closure. From Lua: tables -> LuaTable handles, functions ->
// LuaFunction handles (closures made from a native ScriptFunction give the original back).
#include <memory>
#include <string>

#include <lua.hpp>

#include "engine/reflect/Value.h"

namespace engine {

class LuaStack {
public:
    // Creates the metatable of boxed native functions.
    static void Install(lua_State* L);

    static void Push(lua_State* L, const Value& v);
    static void PushFunction(lua_State* L, const std::shared_ptr<ScriptFunction>& fn);
    static void PushTable(lua_State* L, const std::shared_ptr<ScriptTable>& table);
    static Value ToValue(lua_State* L, int idx);
    static ValueKind KindAt(lua_State* L, int idx);
    // What the value at idx is, for messages: "string", "Vector3", "Node", "destroyed Node", "no value".
    static std::string Describe(lua_State* L, int idx);

private:
    static void PushValue(lua_State* L, const Value& v, int depth);
    static int CallNative(lua_State* L);
    static int CollectNative(lua_State* L);
};

}  // namespace engine

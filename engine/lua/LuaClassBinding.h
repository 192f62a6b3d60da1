#pragma once
// Classes as globals. Every registered type gets a global under its name, dotted names making
// nested tables ("Velodar.LuaBehaviour" is the field LuaBehaviour of the global Velodar):
// - a class table for classes and static classes: static fields and properties read and write
//   through it, static methods are called on it (Class.Method(...)), instance methods can be
//   called with the object first (Class.Method(obj, ...)), and Class(...) calls Class.New(...);
// - a table of name -> integer for enums.
// Members are looked up on first use, so members registered after the table was made appear too.
// Names not declared by the class can be assigned freely, which lets scripts extend a class table.
#include <string_view>

#include <lua.hpp>

#include "engine/reflect/TypeInfo.h"

namespace engine {

class LuaClassBinding {
public:
    static void Install(lua_State* L);
    // Installs the globals of the registry entries added since the last call.
    static void InstallRegistered(lua_State* L);
    // Installs the global of one type (classes, static classes and enums).
    static void InstallType(lua_State* L, const TypeInfo& type);
    // Pushes the class table of type, making it on first use.
    static void PushClassTable(lua_State* L, const TypeInfo& type);

private:
    // Pushes the table that holds the last segment of a dotted name, making missing tables on
    // the way; returns false (nothing pushed) when a segment is taken by a non-table value.
    static bool PushParent(lua_State* L, std::string_view name, std::string_view& last);
    // Makes the table at idx the class table of type.
    static void MakeClassTable(lua_State* L, int idx, const TypeInfo& type);
    // Finds a static member (or an instance method) named by the string at keyIndex; pushes
    // a FieldInfo light userdata or a dispatcher and returns its Lua type, LUA_TNIL when none.
    static int LookUp(lua_State* L, const TypeInfo& type, int keyIndex);

    static int Index(lua_State* L);
    static int NewIndex(lua_State* L);
    static int Call(lua_State* L);
    // pairs(Class): the class table's own entries and every static member, bases included.
    static int Pairs(lua_State* L);
    static int PairsNext(lua_State* L);
};

}  // namespace engine

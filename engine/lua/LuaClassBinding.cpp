/*
 * Exposes reflected types to scripts as global tables. InstallRegistered walks the registry and
 * InstallType places each type under its dotted name, either as an enum table or as a class table
 * whose metatable leads to Index, NewIndex, Call and Pairs. Those handlers find members through
 * LookUp and run inside LuaBoundary::Run with a LuaCallSite describing the access. Class tables
 * are also kept in a registry table keyed by TypeInfo address, which Install must create before a
 * class is installed.
 */
#include "engine/lua/LuaClassBinding.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/lua/LuaBoundary.h"
#include "engine/lua/LuaCallArgs.h"
#include "engine/lua/LuaCallResult.h"
#include "engine/lua/LuaMethodBinding.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/lua/LuaStackGuard.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void LuaClassBinding::Install(lua_State* L) {
    LuaStackGuard guard(L);
    lua_newtable(L);
    LuaRuntime::From(L).classTablesRef = luaL_ref(L, LUA_REGISTRYINDEX);
}

void LuaClassBinding::InstallRegistered(lua_State* L) {
    LuaRuntime& rt = LuaRuntime::From(L);
    const TypeRegistry& registry = TypeRegistry::Get();
    // An unchanged version means there is nothing new, which makes the repeated calls from LuaEnv
    // cheap.
    if (rt.seenRegistryVersion == registry.Version()) return;
    const auto& all = registry.All();  // append-only: new types are at the end
    // The cursor lives in the runtime and moves on only after a type is installed. With 3
    // installed and 5 registered, entries 3 and 4 are handled; if InstallType throws, the next
    // call resumes at the same entry, since the version is stored only after the loop.
    for (; rt.installedTypes < all.size(); ++rt.installedTypes) InstallType(L, *all[rt.installedTypes]);
    rt.seenRegistryVersion = registry.Version();
}

// For "A.B.C" the loop enters A, then B, leaves B on the stack and sets last to "C". A name
// without dots leaves the globals table and the whole name. last is a view into name and must not
// outlive it.
bool LuaClassBinding::PushParent(lua_State* L, std::string_view name, std::string_view& last) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    size_t start = 0;
    for (size_t dot = name.find('.'); dot != std::string_view::npos; dot = name.find('.', start)) {
        std::string_view segment = name.substr(start, dot - start);
        lua_pushlstring(L, segment.data(), segment.size());
        // Raw access keeps a class table's __index from running when a segment names a class.
        int t = lua_rawget(L, -2);
        if (t == LUA_TNIL) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushlstring(L, segment.data(), segment.size());
            lua_pushvalue(L, -2);
            // The stack is parent, new table, key, new table, so -4 is the parent; one reference
            // to the new table stays on top.
            lua_rawset(L, -4);
        } else if (t != LUA_TTABLE) {
            // Drops both the value and its parent, so a failure leaves nothing pushed.
            lua_pop(L, 2);
            return false;
        }
        // Removes the parent from under the child, so one table is on the stack at each turn.
        lua_remove(L, -2);
        start = dot + 1;
    }
    last = name.substr(start);
    return true;
}

void LuaClassBinding::InstallType(lua_State* L, const TypeInfo& type) {
    if (type.name.empty()) return;
    LuaStackGuard guard(L);
    if (!lua_checkstack(L, 10)) throw std::runtime_error("Lua stack overflow");
    int top = lua_gettop(L);
    std::string_view last;
    if (!PushParent(L, type.name, last)) {
        Log::Warning("Lua: cannot install " + type.name + ": a part of its name is taken by a value that is not a table");
        return;
    }
    bool taken = false;
    int parent = lua_gettop(L);
    lua_pushlstring(L, last.data(), last.size());
    int existing = lua_rawget(L, parent);
    // Enums merge into a table that is already there: names it holds keep their values and only
    // missing ones are added. A value that is not a table is left alone, without a warning.
    if (type.kind == TypeKind::Enum) {
        if (existing == LUA_TNIL) {
            lua_pop(L, 1);
            lua_createtable(L, 0, static_cast<int>(type.enumValues.size()));
            lua_pushlstring(L, last.data(), last.size());
            lua_pushvalue(L, -2);
            lua_rawset(L, parent);
        }
        if (lua_type(L, -1) == LUA_TTABLE) {
            for (const auto& [name, value] : type.enumValues) {
                lua_pushlstring(L, name.data(), name.size());
                if (lua_rawget(L, -2) == LUA_TNIL) {
                    lua_pop(L, 1);
                    lua_pushlstring(L, name.data(), name.size());
                    lua_pushinteger(L, value);
                    lua_rawset(L, -3);
                } else {
                    lua_pop(L, 1);
                }
            }
        }
        lua_settop(L, top);
        return;
    }
    if (existing == LUA_TNIL) {
        lua_pop(L, 1);
        // Goes through PushClassTable so that a table already made for this type is reused under
        // the global name.
        PushClassTable(L, type);
        lua_pushlstring(L, last.data(), last.size());
        lua_pushvalue(L, -2);
        lua_rawset(L, parent);
    } else if (existing == LUA_TTABLE && !lua_getmetatable(L, -1)) {
        // A plain table made earlier for a nested name ("A" of "A.B" before class A came): it
        // becomes the class table, keeping what it holds.
        MakeClassTable(L, lua_gettop(L), type);
    } else {
        // Reaching this branch with a table means lua_getmetatable succeeded and pushed one; for
        // other values the && stopped before that call.
        if (existing == LUA_TTABLE) lua_pop(L, 1);  // its metatable
        // Taken by another class or by a value of the scripts: leave it.
        lua_rawgeti(L, LUA_REGISTRYINDEX, LuaRuntime::From(L).classTablesRef);
        // The stack now ends with the existing value, the class tables and the entry for this
        // type, so -3 is the value under the name. If it is this type's own class table, the type
        // is already installed and no warning is due.
        taken = !(lua_rawgetp(L, -1, &type) == LUA_TTABLE && lua_rawequal(L, -1, -3));
    }
    lua_settop(L, top);
    if (taken) Log::Warning("Lua: cannot install " + type.name + ": the name is taken");
}

// The TypeInfo address is the key, so a type keeps one class table per Lua state, and the TypeInfo
// must stay at that address while the state lives.
void LuaClassBinding::PushClassTable(lua_State* L, const TypeInfo& type) {
    LuaStackGuard guard(L, 1);
    lua_rawgeti(L, LUA_REGISTRYINDEX, LuaRuntime::From(L).classTablesRef);
    if (lua_rawgetp(L, -1, &type) != LUA_TTABLE) {
        lua_pop(L, 1);
        lua_newtable(L);
        MakeClassTable(L, lua_gettop(L), type);
    }
    // Takes the table of class tables out from underneath, leaving just the class table.
    lua_remove(L, -2);
}

void LuaClassBinding::MakeClassTable(lua_State* L, int idx, const TypeInfo& type) {
    LuaStackGuard guard(L);
    // The pushes below would shift a relative index, so it is made absolute first.
    idx = lua_absindex(L, idx);
    auto* t = const_cast<TypeInfo*>(&type);
    lua_createtable(L, 0, 4);
    lua_newtable(L);  // static fields found so far: name -> FieldInfo*
    // Index takes this copy as its first upvalue and NewIndex takes the original below. Both
    // closures therefore share one table, and a field found by a read is known to the next write.
    lua_pushvalue(L, -1);
    lua_pushlightuserdata(L, t);
    lua_pushcclosure(L, Index, 2);
    lua_setfield(L, -3, "__index");
    lua_pushlightuserdata(L, t);
    lua_pushcclosure(L, NewIndex, 2);
    lua_setfield(L, -2, "__newindex");
    lua_pushlightuserdata(L, t);
    lua_pushcclosure(L, Call, 1);
    lua_setfield(L, -2, "__call");
    lua_pushlightuserdata(L, t);
    lua_pushcclosure(L, Pairs, 1);
    lua_setfield(L, -2, "__pairs");
    lua_setmetatable(L, idx);
    // Records the table under its type, which is how PushClassTable and the name check in
    // InstallType find it again.
    lua_rawgeti(L, LUA_REGISTRYINDEX, LuaRuntime::From(L).classTablesRef);
    lua_pushvalue(L, idx);
    lua_rawsetp(L, -2, t);
    lua_pop(L, 1);
}

// Call it only from a closure whose upvalue 1 is the static fields table, as Index and NewIndex
// are, because a field that is found gets stored there. When the result is LUA_TNIL nothing has
// been pushed.
int LuaClassBinding::LookUp(lua_State* L, const TypeInfo& type, int keyIndex) {
    if (lua_type(L, keyIndex) != LUA_TSTRING) return LUA_TNIL;
    size_t len = 0;
    const char* s = lua_tolstring(L, keyIndex, &len);
    std::string_view name(s, len);
    // The search goes from the type up through its bases, so a derived member hides a base member
    // of the same name. Within one type the order is static fields, static methods, instance
    // methods.
    for (const TypeInfo* t = &type; t; t = t->base) {
        for (auto& f : t->staticFields) {
            if (f->name == name) {
                lua_pushvalue(L, keyIndex);
                lua_pushlightuserdata(L, f.get());
                lua_rawset(L, lua_upvalueindex(1));
                lua_pushlightuserdata(L, f.get());
                return LUA_TLIGHTUSERDATA;
            }
        }
        auto it = t->staticMethods.find(name);
        if (it == t->staticMethods.end()) {
            it = t->methods.find(name);
            if (it == t->methods.end()) continue;
        }
        LuaMethodBinding::Push(L, *it->second);
        return LUA_TFUNCTION;
    }
    return LUA_TNIL;
}

// Class.key: upvalue 1 is the static fields table, upvalue 2 the TypeInfo.
int LuaClassBinding::Index(lua_State* L) {
    LuaCallSite site;
    site.type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
    return LuaBoundary::Run(L, site, [L, &site]() -> int {
        // Lua calls __index only when the class table has no raw entry for the key, so the known
        // static fields are tried first and the full search runs last.
        lua_pushvalue(L, 2);
        int kind = lua_rawget(L, lua_upvalueindex(1));
        if (kind == LUA_TNIL) {
            lua_pop(L, 1);
            kind = LookUp(L, *site.type, 2);
            if (kind == LUA_TFUNCTION) {
                // Methods are stored in the class table itself: the next call finds them raw.
                lua_pushvalue(L, 2);
                lua_pushvalue(L, -2);
                // Raw, because a plain assignment to a new key would call NewIndex. The method
                // stays on top as the result.
                lua_rawset(L, 1);
                return 1;
            }
        }
        if (kind == LUA_TLIGHTUSERDATA) {
            site.field = static_cast<const FieldInfo*>(lua_touserdata(L, -1));
            lua_pop(L, 1);
            LuaCallResult out(L);
            // The null object stands for a static access. The getter runs on every read, so
            // scripts see the current value.
            site.field->get(*site.field, nullptr, out);
            return out.Count();
        }
        lua_pushnil(L);
        return 1;
    });
}

// Class.key = value
int LuaClassBinding::NewIndex(lua_State* L) {
    LuaCallSite site;
    site.type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
    // The stack holds the table, the key and the value, so the assigned value sits at index 3.
    site.argBase = 3;
    site.assignment = true;
    return LuaBoundary::Run(L, site, [L, &site]() -> int {
        lua_pushvalue(L, 2);
        int kind = lua_rawget(L, lua_upvalueindex(1));
        if (kind == LUA_TNIL) {
            lua_pop(L, 1);
            kind = LookUp(L, *site.type, 2);
        }
        if (kind != LUA_TLIGHTUSERDATA) {
            // Cuts away whatever the lookup pushed, leaving table, key and value for the rawset.
            // If LookUp found a method, the script's value thus takes its place in this class
            // table.
            lua_settop(L, 3);
            lua_rawset(L, 1);  // not a static field: the script's own entry
            return 0;
        }
        site.field = static_cast<const FieldInfo*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        if (!site.field->set) throw std::runtime_error("is read-only");
        // A span of one value starting at index 3, so argument 0 is the value being assigned.
        LuaCallArgs args(L, 3, 1);
        if (!site.field->set(*site.field, nullptr, args, 0))
            throw ArgumentError{0, site.field->typeName, ValueKindName(args.KindAt(0))};
        return 0;
    });
}

// Class(...) == Class.New(...)
int LuaClassBinding::Call(lua_State* L) {
    LuaCallSite site;
    site.type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    site.member = "New";
    // Index 1 is the class table itself, so the constructor's arguments start at 2.
    site.argBase = 2;
    return LuaBoundary::Run(L, site, [L, &site]() -> int {
        const MethodGroup* group = site.type->FindStaticMethod("New");
        if (!group) throw std::runtime_error("the class has no constructor");
        site.group = group;
        return LuaMethodBinding::InvokeStatic(L, *group, 2);
    });
}

int LuaClassBinding::PairsNext(lua_State* L) {
    // Leaves the snapshot and the previous key, with the key on top where lua_next expects it; a
    // nil key starts the walk.
    lua_settop(L, 2);
    if (lua_next(L, 1)) return 2;
    lua_pushnil(L);
    return 1;
}

// pairs(Class) walks a snapshot: what the table holds now plus the declared static members.
int LuaClassBinding::Pairs(lua_State* L) {
    LuaCallSite site;
    site.type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    site.member = "pairs";
    return LuaBoundary::Run(L, site, [L, &site]() -> int {
        if (!lua_checkstack(L, 8)) throw std::runtime_error("Lua stack overflow");
        luaL_checktype(L, 1, LUA_TTABLE);
        // Walking a copy lets the loop body use the class freely: reading a method through Index
        // adds an entry to the class table, and adding keys during a traversal is not allowed by
        // lua_next.
        lua_newtable(L);
        int snapshot = lua_gettop(L);
        lua_pushnil(L);
        while (lua_next(L, 1)) {
            // Turns key, value into key, key, value, so rawset uses up one key and the other
            // remains for lua_next.
            lua_pushvalue(L, -2);
            lua_insert(L, -2);
            lua_rawset(L, snapshot);
        }
        for (const TypeInfo* t = site.type; t; t = t->base) {
            for (auto& [name, group] : t->staticMethods) {
                lua_pushlstring(L, name.data(), name.size());
                // Entries already in the snapshot win, so a script's own entry comes before a
                // declared member, and a derived one before its base.
                if (lua_rawget(L, snapshot) != LUA_TNIL) {
                    lua_pop(L, 1);
                    continue;
                }
                lua_pop(L, 1);
                lua_pushlstring(L, name.data(), name.size());
                LuaMethodBinding::Push(L, *group);
                lua_rawset(L, snapshot);
            }
            for (auto& f : t->staticFields) {
                lua_pushlstring(L, f->name.data(), f->name.size());
                if (lua_rawget(L, snapshot) != LUA_TNIL) {
                    lua_pop(L, 1);
                    continue;
                }
                lua_pop(L, 1);
                int before = lua_gettop(L);
                lua_pushlstring(L, f->name.data(), f->name.size());
                LuaCallResult out(L);
                f->get(*f, nullptr, out);
                // before + 2 means the key plus exactly one value. A getter that pushed another
                // number of values has no pair to store, so its output is dropped.
                if (lua_gettop(L) == before + 2) lua_rawset(L, snapshot);
                else lua_settop(L, before);
            }
        }
        lua_pushcfunction(L, PairsNext);
        lua_pushvalue(L, snapshot);
        lua_pushnil(L);
        return 3;
    });
}

}  // namespace engine

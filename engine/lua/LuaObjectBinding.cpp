/*
 * Presents engine objects to Lua as userdata and handles reading, assigning, comparing, printing
 * and collecting them. Push looks for an existing userdata in a weak cache and otherwise makes one
 * with its class's metatable, which is built on first need. Index and NewIndex try the members
 * table shared by that class, then fall back to LookUp, which walks the class chain and fills the
 * table. Both run inside LuaBoundary::Run, where the call site collects the details for errors.
 * Install must come first, since it creates the cache and the metatable registry.
 */
#include "engine/lua/LuaObjectBinding.h"

#include <new>
#include <stdexcept>
#include <string>

#include "engine/lua/LuaBoundary.h"
#include "engine/lua/LuaCallArgs.h"
#include "engine/lua/LuaCallResult.h"
#include "engine/lua/LuaMethodBinding.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/lua/LuaStack.h"
#include "engine/lua/LuaStackGuard.h"

namespace engine {
namespace {

// Metatable key of objects whose class is not registered.
const char kUnregisteredKey = 0;

// Objects of all unregistered classes map to one key and so share one metatable. With no TypeInfo
// to search, their members read as nil and assignments raise an error.
const void* MetaKey(const TypeInfo* type) { return type ? static_cast<const void*>(type) : &kUnregisteredKey; }

}  // namespace

void LuaObjectBinding::Install(lua_State* L) {
    LuaStackGuard guard(L);
    LuaRuntime& rt = LuaRuntime::From(L);
    lua_createtable(L, 0, 0);  // object cache: weak values, so Lua alone decides when a userdata goes
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    rt.objectCacheRef = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_newtable(L);
    rt.objectMetasRef = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pushcfunction(L, IsNull);
    lua_setglobal(L, "IsNull");
}

void LuaObjectBinding::Push(lua_State* L, Object* obj, const std::shared_ptr<Object>* owner) {
    if (!obj) {
        lua_pushnil(L);
        return;
    }
    LuaStackGuard guard(L, 1);
    LuaRuntime& rt = LuaRuntime::From(L);
    ObjectLife* life = obj->Life();
    lua_rawgeti(L, LUA_REGISTRYINDEX, rt.objectCacheRef);
    // The key is the address of the object's ObjectLife. An object first pushed without an owner
    // can gain one on a later push. An owner already held stays, and a push without one does not
    // take it away.
    if (lua_rawgetp(L, -1, life) == LUA_TUSERDATA) {
        auto* box = static_cast<LuaObjectBox*>(lua_touserdata(L, -1));
        if (owner && *owner && !box->owner) box->owner = *owner;  // Lua now shares ownership
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);
    void* mem = lua_newuserdatauv(L, sizeof(LuaObjectBox), 0);
    std::memset(mem, 0, sizeof(LuaObjectBox));  // untagged until constructed: __gc skips it
    const TypeInfo* type = obj->GetTypeInfo();
    PushMetatable(L, type);
    // Lua marks a userdata for finalization only if __gc is already in the metatable when it is
    // attached, so BuildMetatable has to fill that field before this point.
    lua_setmetatable(L, -2);
    new (mem) LuaObjectBox{&kTag, type, type ? type->name.c_str() : obj->ClassName(), Ref<Object>(obj),
                           owner ? *owner : nullptr};
    lua_pushvalue(L, -1);
    lua_rawsetp(L, -3, life);
    lua_remove(L, -2);
}

void LuaObjectBinding::PushMetatable(lua_State* L, const TypeInfo* type) {
    LuaStackGuard guard(L, 1);
    lua_rawgeti(L, LUA_REGISTRYINDEX, LuaRuntime::From(L).objectMetasRef);
    if (lua_rawgetp(L, -1, MetaKey(type)) != LUA_TTABLE) {
        lua_pop(L, 1);
        BuildMetatable(L, type);
        lua_pushvalue(L, -1);
        lua_rawsetp(L, -3, MetaKey(type));
    }
    lua_remove(L, -2);
}

void LuaObjectBinding::BuildMetatable(lua_State* L, const TypeInfo* type) {
    LuaStackGuard guard(L, 1);
    lua_createtable(L, 0, 7);
    lua_newtable(L);  // members, filled on first use: name -> dispatcher closure or FieldInfo*
    // Index and NewIndex receive the same members table as upvalue 1, so a field found by a read
    // is ready for the next assignment, and the other way round. The copy goes to Index, the
    // original to NewIndex, which leaves only the metatable on the stack.
    lua_pushvalue(L, -1);
    lua_pushlightuserdata(L, const_cast<TypeInfo*>(type));
    lua_pushcclosure(L, Index, 2);
    lua_setfield(L, -3, "__index");
    lua_pushlightuserdata(L, const_cast<TypeInfo*>(type));
    lua_pushcclosure(L, NewIndex, 2);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, Equal);
    lua_setfield(L, -2, "__eq");
    lua_pushcfunction(L, ToString);
    lua_setfield(L, -2, "__tostring");
    lua_pushcfunction(L, Collect);
    lua_setfield(L, -2, "__gc");
    lua_pushstring(L, type ? type->name.c_str() : "Object");
    lua_setfield(L, -2, "__name");
}

// Works only inside the Index or NewIndex closure, because it writes to their upvalue 1. The type
// test comes before lua_tolstring, which would turn a number key into a string in place. When
// nothing is found, nothing is pushed.
int LuaObjectBinding::LookUp(lua_State* L, const TypeInfo* type, int keyIndex) {
    if (lua_type(L, keyIndex) != LUA_TSTRING) return LUA_TNIL;
    size_t len = 0;
    const char* s = lua_tolstring(L, keyIndex, &len);
    std::string_view name(s, len);
    for (const TypeInfo* t = type; t; t = t->base) {
        for (auto& f : t->fields) {
            if (f->name == name) {
                lua_pushvalue(L, keyIndex);
                lua_pushlightuserdata(L, f.get());
                lua_rawset(L, lua_upvalueindex(1));
                lua_pushlightuserdata(L, f.get());
                return LUA_TLIGHTUSERDATA;
            }
        }
        auto it = t->methods.find(name);
        if (it != t->methods.end()) {
            // The first push is consumed by the table store and the second stays as the result.
            // Fields are stored as light userdata and methods as functions, so the Lua type alone
            // tells them apart on later lookups.
            lua_pushvalue(L, keyIndex);
            LuaMethodBinding::Push(L, *it->second);
            lua_rawset(L, lua_upvalueindex(1));
            LuaMethodBinding::Push(L, *it->second);
            return LUA_TFUNCTION;
        }
    }
    // Misses are not cached: each access to an unknown name walks the whole chain again.
    return LUA_TNIL;
}

void LuaObjectBinding::ThrowDestroyed(const LuaObjectBox& box) {
    throw std::runtime_error(std::string(box.className) + " was destroyed");
}

// obj.key: upvalue 1 is the members table, upvalue 2 the TypeInfo.
int LuaObjectBinding::Index(lua_State* L) {
    LuaCallSite site;
    return LuaBoundary::Run(L, site, [L, &site]() -> int {
        LuaObjectBox* box = ToBox(L, 1);
        Object* self = box ? box->ref.Get() : nullptr;
        lua_pushvalue(L, 2);
        int kind = lua_rawget(L, lua_upvalueindex(1));
        if (self) {
            // Fast paths: a member already in the members table. A method checks the object's
            // class when called; a field is checked here (the debug library can swap metatables).
            if (kind == LUA_TFUNCTION) return 1;
            if (kind == LUA_TLIGHTUSERDATA) {
                const auto* field = static_cast<const FieldInfo*>(lua_touserdata(L, -1));
                if (box->type && box->type->IsA(field->owner)) {
                    site.field = field;
                    LuaCallResult out(L);
                    field->get(*field, self, out);
                    return out.Count();  // above the light userdata, which Lua drops
                }
            }
        }
        // Drops the cached value, or nil, so that slots 1 and 2 hold just the object and the key
        // for the slow path.
        lua_settop(L, 2);
        site.type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
        // LookUp searches the metatable's class, so the box must be of exactly that class, or a
        // member of another class could be applied to self.
        if (!box || box->type != site.type) throw std::runtime_error("indexed a value that is not this class's object");
        kind = LookUp(L, site.type, 2);
        if (!self) {
            site.className = box->className;
            site.member = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "?";
            ThrowDestroyed(*box);
        }
        if (kind == LUA_TFUNCTION) return 1;
        if (kind == LUA_TLIGHTUSERDATA) {
            site.field = static_cast<const FieldInfo*>(lua_touserdata(L, -1));
            LuaCallResult out(L);
            site.field->get(*site.field, self, out);
            return out.Count();
        }
        lua_pushnil(L);  // unknown members read as nil
        return 1;
    });
}

// obj.key = value
int LuaObjectBinding::NewIndex(lua_State* L) {
    LuaCallSite site;
    site.argBase = 3;
    site.assignment = true;
    return LuaBoundary::Run(L, site, [L, &site]() -> int {
        LuaObjectBox* box = ToBox(L, 1);
        Object* self = box ? box->ref.Get() : nullptr;
        lua_pushvalue(L, 2);
        int kind = lua_rawget(L, lua_upvalueindex(1));
        // Only a cached, writable field of a live object is handled here. Methods, read-only
        // fields and destroyed objects fall through to the slow path, which raises the matching
        // error.
        if (self && kind == LUA_TLIGHTUSERDATA) {
            const auto* field = static_cast<const FieldInfo*>(lua_touserdata(L, -1));
            if (field->set && box->type && box->type->IsA(field->owner)) {
                site.field = field;
                LuaCallArgs args(L, 3, 1);
                // A setter returning false means the value did not fit. The error's argument 0 is
                // the assigned value, in stack slot 3 as argBase says.
                if (field->set(*field, self, args, 0)) return 0;
                site.className = box->className;
                throw ArgumentError{0, field->typeName, ValueKindName(args.KindAt(0))};
            }
        }
        lua_settop(L, 3);
        site.type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
        if (!box || box->type != site.type) throw std::runtime_error("assigned to a value that is not this class's object");
        site.className = box->className;
        site.member = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "?";
        if (!self) ThrowDestroyed(*box);
        kind = LookUp(L, site.type, 2);
        if (kind == LUA_TFUNCTION) throw std::runtime_error("is a method and cannot be assigned");
        // Assigning is stricter than reading: for an unknown name, obj.x gives nil but obj.x = 1
        // raises this error.
        if (kind != LUA_TLIGHTUSERDATA) throw std::runtime_error("no such member");
        const auto* field = static_cast<const FieldInfo*>(lua_touserdata(L, -1));
        if (!field->set) throw std::runtime_error("is read-only");
        site.field = field;
        LuaCallArgs args(L, 3, 1);
        if (!field->set(*field, self, args, 0)) throw ArgumentError{0, field->typeName, ValueKindName(args.KindAt(0))};
        return 0;
    });
}

int LuaObjectBinding::Equal(lua_State* L) {
    LuaObjectBox* a = ToBox(L, 1);
    LuaObjectBox* b = ToBox(L, 2);
    // Life pointers are compared because Get gives nullptr for a destroyed object, which would
    // make any two destroyed objects equal. An operand that is not an engine object makes the
    // result false.
    lua_pushboolean(L, a && b && a->ref.LifeRaw() == b->ref.LifeRaw());
    return 1;
}

int LuaObjectBinding::ToString(lua_State* L) {
    LuaCallSite site;
    site.member = "__tostring";
    return LuaBoundary::Run(L, site, [L]() -> int {
        LuaObjectBox* box = ToBox(L, 1);
        if (!box) {
            lua_pushliteral(L, "?");
            return 1;
        }
        Object* self = box->ref.Get();
        // Printing a destroyed object does not raise an error: a live Sprite named Hero gives
        // "Hero (Sprite)", a destroyed one "destroyed (Sprite)".
        std::string text = self ? self->GetName() : std::string("destroyed");
        text += " (";
        text += box->className;
        text += ")";
        lua_pushlstring(L, text.data(), text.size());
        return 1;
    });
}

int LuaObjectBinding::Collect(lua_State* L) {
    if (LuaObjectBox* box = ToBox(L, 1)) {
        box->~LuaObjectBox();  // may destroy an object Lua owned
        // Clearing the tag makes ToBox reject this userdata from now on, so a second __gc call
        // cannot run the destructor again, and a script that still reaches it gets an error on
        // member access.
        std::memset(static_cast<void*>(box), 0, sizeof(LuaObjectBox));
    }
    return 0;
}

int LuaObjectBinding::IsNull(lua_State* L) {
    // A missing argument, nil and a destroyed object count as null. Other values, such as false or
    // 0, do not.
    bool null = lua_isnoneornil(L, 1);
    if (!null) {
        LuaObjectBox* box = ToBox(L, 1);
        null = box && !box->ref.Get();
    }
    lua_pushboolean(L, null);
    return 1;
}

}  // namespace engine

/*
 * Moves values between C++ and the Lua stack. Push picks a branch by a Value's storage index and
 * recurses through lists and maps with a depth count; ToValue goes the other way and wraps tables
 * and functions in handles instead of copying them. A native function crosses as a closure over a
 * tagged userdata holding its shared_ptr. Install makes that userdata's metatable, so it must run
 * before a native function is pushed; CallNative unpacks the holder on a call, and CollectNative
 * destroys it at collection.
 */
#include "engine/lua/LuaStack.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "engine/lua/LuaBoundary.h"
#include "engine/lua/LuaFunction.h"
#include "engine/lua/LuaObjectBinding.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/lua/LuaStackGuard.h"
#include "engine/lua/LuaTable.h"
#include "engine/lua/LuaValueTypes.h"

namespace engine {
namespace {

// Bounds the recursion of PushValue. Depth counts from 0, so 64 containers inside one another pass
// (depths 0 to 63) and a 65th throws.
constexpr int kMaxDepth = 64;

// The userdata behind a closure made from a native ScriptFunction. Tagged, so a value that
// is not one (the debug library can swap upvalues and metatables) is never taken for one.
struct NativeHolder {
    static inline const char kTag = 0;
    // Stays the first member, because ToHolder reads the tag from the start of the block.
    const void* tag;
    std::shared_ptr<ScriptFunction> fn;
};

// The size is compared first, so the tag is read only from a block large enough to hold one.
// Returns null for other values, and also for a holder that CollectNative has already cleared.
NativeHolder* ToHolder(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TUSERDATA || lua_rawlen(L, idx) != sizeof(NativeHolder)) return nullptr;
    void* p = lua_touserdata(L, idx);
    const void* tag;
    std::memcpy(&tag, p, sizeof tag);
    return tag == &NativeHolder::kTag ? static_cast<NativeHolder*>(p) : nullptr;
}

}  // namespace

void LuaStack::Install(lua_State* L) {
    LuaStackGuard guard(L);
    LuaRuntime& rt = LuaRuntime::From(L);
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, CollectNative);
    lua_setfield(L, -2, "__gc");
    // luaL_ref pops the metatable, so the stack ends level, as the guard expects.
    rt.nativeFnMetaRef = luaL_ref(L, LUA_REGISTRYINDEX);
}

int LuaStack::CollectNative(lua_State* L) {
    if (NativeHolder* holder = ToHolder(L, 1)) {
        holder->~NativeHolder();
        // Zeroing wipes the tag, so a later ToHolder on this block returns null: a second __gc
        // call does not destroy the shared_ptr twice, and a closure still reachable after
        // finalization reports that the callback is gone.
        std::memset(static_cast<void*>(holder), 0, sizeof(NativeHolder));
    }
    return 0;
}

int LuaStack::CallNative(lua_State* L) {
    LuaCallSite site;
    site.member = "callback";
    return LuaBoundary::Run(L, site, [L]() -> int {
        NativeHolder* holder = ToHolder(L, lua_upvalueindex(1));
        if (!holder || !holder->fn) throw std::runtime_error("callback is gone");
        std::shared_ptr<ScriptFunction> fn = holder->fn;  // the call may drop the closure
        int n = lua_gettop(L);
        ValueList args;
        args.reserve(static_cast<size_t>(n));
        for (int i = 1; i <= n; ++i) args.push_back(ToValue(L, i));
        Value result = fn->Call(args);
        Push(L, result);
        return 1;
    });
}

void LuaStack::PushFunction(lua_State* L, const std::shared_ptr<ScriptFunction>& fn) {
    if (!fn) {
        lua_pushnil(L);
        return;
    }
    LuaRuntime& rt = LuaRuntime::From(L);
    // A function of this environment goes back as itself. A LuaFunction of another environment
    // falls through and is boxed like a native one, so calls reach it through
    // ScriptFunction::Call.
    if (auto* lf = dynamic_cast<LuaFunction*>(fn.get()); lf && lf->BelongsTo(&rt)) {
        lf->Push(L);
        return;
    }
    LuaStackGuard guard(L, 1);
    void* mem = lua_newuserdatauv(L, sizeof(NativeHolder), 0);
    new (mem) NativeHolder{&NativeHolder::kTag, fn};  // a shared_ptr copy cannot fail
    // The metatable is attached only after the holder is built, so __gc never meets raw memory.
    lua_rawgeti(L, LUA_REGISTRYINDEX, rt.nativeFnMetaRef);
    lua_setmetatable(L, -2);
    // The closure takes the userdata off the stack as upvalue 1, where CallNative and ToValue look
    // for it, leaving the one value the guard allows.
    lua_pushcclosure(L, CallNative, 1);
}

// A null pointer, a ScriptTable that is not a LuaTable and a handle whose environment is closed
// end as nil too.
void LuaStack::PushTable(lua_State* L, const std::shared_ptr<ScriptTable>& table) {
    auto* lt = dynamic_cast<LuaTable*>(table.get());
    if (lt && lt->BelongsTo(&LuaRuntime::From(L)) && lt->IsAlive())
        lt->Push(L);
    else
        lua_pushnil(L);  // a table of another environment cannot cross over
}

void LuaStack::Push(lua_State* L, const Value& v) { PushValue(L, v, 0); }

void LuaStack::PushValue(lua_State* L, const Value& v, int depth) {
    const Value::Storage& s = v.storage();
    // The case numbers are the positions of the alternatives in Value::Storage. Reordering that
    // variant without this switch makes std::get throw or sends a value down the wrong branch.
    switch (s.index()) {
        case 0: lua_pushnil(L); return;
        case 1: lua_pushboolean(L, std::get<bool>(s)); return;
        case 2: lua_pushinteger(L, std::get<int64_t>(s)); return;
        case 3: lua_pushnumber(L, std::get<double>(s)); return;
        case 4: {
            const std::string& str = std::get<std::string>(s);
            lua_pushlstring(L, str.data(), str.size());
            return;
        }
        case 5: {
            const ObjectValue& o = std::get<ObjectValue>(s);
            // An owning value passes its shared_ptr along with the raw pointer; a plain reference
            // is resolved only now.
            if (o.owner)
                LuaObjectBinding::Push(L, o.owner.get(), &o.owner);
            else
                LuaObjectBinding::Push(L, o.ref.Get());
            return;
        }
        case 6: LuaValueTypes::Push(L, std::get<Vector2>(s)); return;
        case 7: LuaValueTypes::Push(L, std::get<Vector3>(s)); return;
        case 8: LuaValueTypes::Push(L, std::get<Vector4>(s)); return;
        case 9: LuaValueTypes::Push(L, std::get<Quaternion>(s)); return;
        case 10: LuaValueTypes::Push(L, std::get<Color>(s)); return;
        case 11: LuaValueTypes::Push(L, std::get<Rect>(s)); return;
        case 12:
        case 13: {
            if (depth >= kMaxDepth) throw std::runtime_error("value nested too deeply for Lua");
            // Three slots cover the map case: table, key and value. A nested container reserves
            // its own three on entry.
            if (!lua_checkstack(L, 3)) throw std::runtime_error("Lua stack overflow");
            LuaStackGuard guard(L, 1);
            if (const ValueList* list = v.AsList()) {
                // The size is only a preallocation hint. Capping it at 16777216 keeps the cast to
                // int in range, and longer lists are still copied whole.
                lua_createtable(L, static_cast<int>(std::min<size_t>(list->size(), 1u << 24)), 0);
                lua_Integer i = 1;
                for (const Value& e : *list) {
                    PushValue(L, e, depth + 1);
                    // The index advances for nil elements too, so later ones keep their place: a
                    // list of a, nil, c fills slots 1 and 3.
                    lua_rawseti(L, -2, i++);
                }
            } else {
                const ValueMap* map = v.AsMap();
                lua_createtable(L, 0, static_cast<int>(std::min<size_t>(map->size(), 1u << 24)));
                for (const auto& [key, e] : *map) {
                    lua_pushlstring(L, key.data(), key.size());
                    PushValue(L, e, depth + 1);
                    lua_rawset(L, -3);
                }
            }
            return;
        }
        case 14: PushTable(L, std::get<std::shared_ptr<ScriptTable>>(s)); return;
        case 15: PushFunction(L, std::get<std::shared_ptr<ScriptFunction>>(s)); return;
    }
    lua_pushnil(L);
}

Value LuaStack::ToValue(lua_State* L, int idx) {
    switch (lua_type(L, idx)) {
        case LUA_TBOOLEAN: return Value(lua_toboolean(L, idx) != 0);
        case LUA_TNUMBER:
            // Keeps Lua's number subtypes apart: 3 becomes an int64_t, 3.0 a double.
            if (lua_isinteger(L, idx)) return Value(static_cast<int64_t>(lua_tointeger(L, idx)));
            return Value(static_cast<double>(lua_tonumber(L, idx)));
        case LUA_TSTRING: {
            size_t len = 0;
            const char* str = lua_tolstring(L, idx, &len);
            return Value(std::string(str, len));
        }
        case LUA_TUSERDATA: {
            if (LuaObjectBox* box = LuaObjectBinding::ToBox(L, idx)) {
                Value out;
                // Shared ownership is carried on when the box has it. With no owner and the object
                // gone, the result is a default Value.
                if (box->owner)
                    out = Value(box->owner);
                else if (Object* o = box->ref.Get())
                    out = Value(o);
                return out;
            }
            Value out;
            LuaValueTypes::ToValue(L, idx, out);
            return out;
        }
        case LUA_TTABLE: return Value(std::shared_ptr<ScriptTable>(LuaTable::FromStack(L, idx)));
        case LUA_TFUNCTION: {
            if (lua_tocfunction(L, idx) == CallNative) {
                lua_getupvalue(L, idx, 1);
                NativeHolder* holder = ToHolder(L, -1);
                std::shared_ptr<ScriptFunction> fn = holder ? holder->fn : nullptr;
                lua_pop(L, 1);
                return Value(std::move(fn));  // the original function, so its identity survives the trip
            }
            return Value(std::shared_ptr<ScriptFunction>(LuaFunction::FromStack(L, idx)));
        }
        default: return Value{};
    }
}

// Sorts by the same type tests as ToValue, but creates no handles and copies no strings.
ValueKind LuaStack::KindAt(lua_State* L, int idx) {
    switch (lua_type(L, idx)) {
        case LUA_TBOOLEAN: return ValueKind::Bool;
        case LUA_TNUMBER: return lua_isinteger(L, idx) ? ValueKind::Integer : ValueKind::Number;
        case LUA_TSTRING: return ValueKind::String;
        case LUA_TTABLE: return ValueKind::Table;
        case LUA_TFUNCTION: return ValueKind::Function;
        case LUA_TUSERDATA: {
            if (LuaObjectBox* box = LuaObjectBinding::ToBox(L, idx))
                return box->ref.Get() ? ValueKind::Object : ValueKind::Nil;
            switch (LuaValueTypes::TypeAt(L, idx)) {
                case LuaValueType::Vector2: return ValueKind::Vector2;
                case LuaValueType::Vector3: return ValueKind::Vector3;
                case LuaValueType::Vector4: return ValueKind::Vector4;
                case LuaValueType::Quaternion: return ValueKind::Quaternion;
                case LuaValueType::Color: return ValueKind::Color;
                case LuaValueType::Rect: return ValueKind::Rect;
                default: return ValueKind::Nil;
            }
        }
        default: return ValueKind::Nil;
    }
}

std::string LuaStack::Describe(lua_State* L, int idx) {
    int t = lua_type(L, idx);
    if (t == LUA_TNONE) return "no value";
    if (t == LUA_TUSERDATA) {
        if (LuaObjectBox* box = LuaObjectBinding::ToBox(L, idx))
            return box->ref.Get() ? std::string(box->className) : std::string("destroyed ") + box->className;
        LuaValueType vt = LuaValueTypes::TypeAt(L, idx);
        // Count means no known value type; such a userdata falls through to Lua's own type name.
        if (vt != LuaValueType::Count) return LuaValueTypes::Name(vt);
    }
    if (t == LUA_TNUMBER) return lua_isinteger(L, idx) ? "integer" : "number";
    return lua_typename(L, t);
}

}  // namespace engine

/*
 * Reads the arguments of a call straight off the Lua stack as typed C++ values. A getter checks
 * the index with In, then the Lua type, and returns false on a mismatch instead of converting. The
 * math types go through GetExact, which copies the stored value out.
 */
#include "engine/lua/LuaCallArgs.h"

#include "engine/lua/LuaObjectBinding.h"
#include "engine/lua/LuaStack.h"
#include "engine/lua/LuaValueTypes.h"

namespace engine {

ValueKind LuaCallArgs::KindAt(int i) const { return In(i) ? LuaStack::KindAt(L_, base_ + i) : ValueKind::Nil; }

// A missing or nil argument succeeds as false, but a number or string fails: there is no Lua
// truthiness here, so 0 is an error and not true.
bool LuaCallArgs::GetBool(int i, bool& out) const {
    int t = In(i) ? lua_type(L_, base_ + i) : LUA_TNONE;
    if (t == LUA_TNONE || t == LUA_TNIL) {
        out = false;
        return true;
    }
    if (t != LUA_TBOOLEAN) return false;
    out = lua_toboolean(L_, base_ + i) != 0;
    return true;
}

bool LuaCallArgs::GetInt(int i, int64_t& out) const {
    // The type test must come first: lua_tointegerx would also accept a numeric string such as
    // "10".
    if (!In(i) || lua_type(L_, base_ + i) != LUA_TNUMBER) return false;
    int ok = 0;
    lua_Integer v = lua_tointegerx(L_, base_ + i, &ok);  // floats only when integral and in range
    if (!ok) return false;
    out = v;
    return true;
}

bool LuaCallArgs::GetNumber(int i, double& out) const {
    if (!In(i) || lua_type(L_, base_ + i) != LUA_TNUMBER) return false;
    out = lua_tonumber(L_, base_ + i);
    return true;
}

bool LuaCallArgs::GetString(int i, std::string_view& out) const {
    // Testing the type first also keeps lua_tolstring from turning a number on the stack into a
    // string in place.
    if (!In(i) || lua_type(L_, base_ + i) != LUA_TSTRING) return false;
    size_t len = 0;
    const char* s = lua_tolstring(L_, base_ + i, &len);
    // The view points into memory owned by Lua, so it holds only while the string stays reachable
    // there.
    out = std::string_view(s, len);
    return true;
}

template <class T>
bool LuaCallArgs::GetExact(int i, T& out) const {
    if (!In(i)) return false;
    const T* v = LuaValueTypes::To<T>(L_, base_ + i);
    if (!v) return false;
    out = *v;
    return true;
}

bool LuaCallArgs::GetVector2(int i, Vector2& out) const {
    if (GetExact(i, out)) return true;
    Vector3 v3;
    // A Vector3 is accepted too and loses its z: (1, 2, 3) reads as (1, 2).
    if (!GetExact(i, v3)) return false;
    out = Vector2{v3.x, v3.y};
    return true;
}

bool LuaCallArgs::GetVector3(int i, Vector3& out) const {
    if (GetExact(i, out)) return true;
    Vector2 v2;
    if (!GetExact(i, v2)) return false;
    out = Vector3{v2.x, v2.y, 0};
    return true;
}

bool LuaCallArgs::GetVector4(int i, Vector4& out) const { return GetExact(i, out); }
bool LuaCallArgs::GetQuaternion(int i, Quaternion& out) const { return GetExact(i, out); }
bool LuaCallArgs::GetColor(int i, Color& out) const { return GetExact(i, out); }
bool LuaCallArgs::GetRect(int i, Rect& out) const { return GetExact(i, out); }

// Nil, a missing argument and a destroyed object all succeed with a null object; another kind of
// value fails. owner is written only when there is a live object, otherwise it keeps what the
// caller had in it.
bool LuaCallArgs::GetObject(int i, Object*& object, std::shared_ptr<Object>* owner) const {
    object = nullptr;
    int t = In(i) ? lua_type(L_, base_ + i) : LUA_TNONE;
    if (t == LUA_TNONE || t == LUA_TNIL) return true;
    LuaObjectBox* box = LuaObjectBinding::ToBox(L_, base_ + i);
    if (!box) return false;
    object = box->ref.Get();  // a destroyed object reads as none
    if (owner && object) *owner = box->owner;
    return true;
}

Value LuaCallArgs::GetValue(int i) const { return In(i) ? LuaStack::ToValue(L_, base_ + i) : Value{}; }

}  // namespace engine

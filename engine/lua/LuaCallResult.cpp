/*
 * Turns the results of a reflected call into Lua values, pushed in order on the stack. Each method
 * pushes through the Lua API or a binding helper and then adds one to count_, which Index in
 * LuaClassBinding returns to Lua as its number of results.
 */
#include "engine/lua/LuaCallResult.h"

#include "engine/lua/LuaObjectBinding.h"
#include "engine/lua/LuaStack.h"
#include "engine/lua/LuaValueTypes.h"

namespace engine {

// The comma operator runs the push first, so a push that throws or raises leaves count_ as it was.
void LuaCallResult::PushNil() { lua_pushnil(L_), ++count_; }
void LuaCallResult::PushBool(bool b) { lua_pushboolean(L_, b), ++count_; }
void LuaCallResult::PushInt(int64_t i) { lua_pushinteger(L_, i), ++count_; }
void LuaCallResult::PushNumber(double d) { lua_pushnumber(L_, d), ++count_; }
void LuaCallResult::PushString(std::string_view s) { lua_pushlstring(L_, s.data(), s.size()), ++count_; }
void LuaCallResult::PushVector2(const Vector2& v) { LuaValueTypes::Push(L_, v), ++count_; }
void LuaCallResult::PushVector3(const Vector3& v) { LuaValueTypes::Push(L_, v), ++count_; }
void LuaCallResult::PushVector4(const Vector4& v) { LuaValueTypes::Push(L_, v), ++count_; }
void LuaCallResult::PushQuaternion(const Quaternion& v) { LuaValueTypes::Push(L_, v), ++count_; }
void LuaCallResult::PushColor(const Color& v) { LuaValueTypes::Push(L_, v), ++count_; }
void LuaCallResult::PushRect(const Rect& v) { LuaValueTypes::Push(L_, v), ++count_; }
void LuaCallResult::PushObject(Object* object) { LuaObjectBinding::Push(L_, object), ++count_; }
void LuaCallResult::PushOwnedObject(std::shared_ptr<Object> object) {
    // object is this function's own copy, so its address stays valid for the whole call to Push.
    LuaObjectBinding::Push(L_, object.get(), &object);
    ++count_;
}
void LuaCallResult::PushValue(const Value& v) { LuaStack::Push(L_, v), ++count_; }

}  // namespace engine

/*
 * Declares the receiver that getters write their results to when Lua is the caller. It keeps the
 * state and a running count, and does not look at what was on the stack before.
 */
#pragma once
// CallResult pushing onto the Lua stack; counts what it pushed.
#include <lua.hpp>

#include "engine/reflect/CallArgs.h"

namespace engine {

class LuaCallResult final : public CallResult {
public:
    explicit LuaCallResult(lua_State* L) : L_(L) {}
    // Starts at 0 for each instance, so values already on the stack are not counted as results.
    int Count() const { return count_; }

    void PushNil() override;
    void PushBool(bool b) override;
    void PushInt(int64_t i) override;
    void PushNumber(double d) override;
    void PushString(std::string_view s) override;
    void PushVector2(const Vector2& v) override;
    void PushVector3(const Vector3& v) override;
    void PushVector4(const Vector4& v) override;
    void PushQuaternion(const Quaternion& v) override;
    void PushColor(const Color& v) override;
    void PushRect(const Rect& v) override;
    void PushObject(Object* object) override;
    void PushOwnedObject(std::shared_ptr<Object> object) override;
    void PushValue(const Value& v) override;

private:
    lua_State* L_;
    int count_ = 0;
};

}  // namespace engine

#pragma once
// CallArgs over a span of the Lua stack: argument i is the value at stack index base + i.
// Reads never convert in place (a number is not a string here) and never raise Lua errors;
// an index past the end reads as a missing argument.
#include <lua.hpp>

#include "engine/reflect/CallArgs.h"

namespace engine {

class LuaCallArgs final : public CallArgs {
public:
    LuaCallArgs(lua_State* L, int base, int count) : L_(L), base_(base), count_(count < 0 ? 0 : count) {}

    int Count() const override { return count_; }
    ValueKind KindAt(int i) const override;
    bool GetBool(int i, bool& out) const override;
    bool GetInt(int i, int64_t& out) const override;
    bool GetNumber(int i, double& out) const override;
    bool GetString(int i, std::string_view& out) const override;
    bool GetVector2(int i, Vector2& out) const override;
    bool GetVector3(int i, Vector3& out) const override;
    bool GetVector4(int i, Vector4& out) const override;
    bool GetQuaternion(int i, Quaternion& out) const override;
    bool GetColor(int i, Color& out) const override;
    bool GetRect(int i, Rect& out) const override;
    bool GetObject(int i, Object*& object, std::shared_ptr<Object>* owner) const override;
    Value GetValue(int i) const override;

    int StackIndex(int i) const { return base_ + i; }

private:
    bool In(int i) const { return i >= 0 && i < count_; }
    template <class T>
    bool GetExact(int i, T& out) const;

    lua_State* L_;
    int base_;
    int count_;
};

}  // namespace engine

#pragma once
// The two sides of a reflected call, independent of any script runtime: CallArgs reads the
// arguments, CallResult receives the results. The Lua binding implements both over the Lua
// stack; ValueArgs/ValueResult implement them over Values (scene loading, cloning, tests).
#include <memory>
#include <string_view>

#include "engine/reflect/Value.h"

namespace engine {

class CallArgs {
public:
    virtual ~CallArgs() = default;
    virtual int Count() const = 0;
    // Kind of argument i (0-based); Nil past the end.
    virtual ValueKind KindAt(int i) const = 0;
    virtual bool GetBool(int i, bool& out) const = 0;
    virtual bool GetInt(int i, int64_t& out) const = 0;        // integers, and numbers with an integral value
    virtual bool GetNumber(int i, double& out) const = 0;      // integers and numbers
    virtual bool GetString(int i, std::string_view& out) const = 0;  // valid during the call
    virtual bool GetVector2(int i, Vector2& out) const = 0;  // also accepts a Vector3 (drops z)
    virtual bool GetVector3(int i, Vector3& out) const = 0;  // also accepts a Vector2 (z = 0)
    virtual bool GetVector4(int i, Vector4& out) const = 0;
    virtual bool GetQuaternion(int i, Quaternion& out) const = 0;
    virtual bool GetColor(int i, Color& out) const = 0;
    virtual bool GetRect(int i, Rect& out) const = 0;
    // An engine object. Sets *object (nullptr for nil) and, when the argument owns its object,
    // *owner. Returns false when the argument is neither nil nor an object.
    virtual bool GetObject(int i, Object*& object, std::shared_ptr<Object>* owner) const = 0;
    // Any argument as a Value (tables and functions become handles).
    virtual Value GetValue(int i) const = 0;
};

class CallResult {
public:
    virtual ~CallResult() = default;
    virtual void PushNil() = 0;
    virtual void PushBool(bool b) = 0;
    virtual void PushInt(int64_t i) = 0;
    virtual void PushNumber(double d) = 0;
    virtual void PushString(std::string_view s) = 0;
    virtual void PushVector2(const Vector2& v) = 0;
    virtual void PushVector3(const Vector3& v) = 0;
    virtual void PushVector4(const Vector4& v) = 0;
    virtual void PushQuaternion(const Quaternion& v) = 0;
    virtual void PushColor(const Color& v) = 0;
    virtual void PushRect(const Rect& v) = 0;
    virtual void PushObject(Object* object) = 0;  // nullptr pushes nil
    virtual void PushOwnedObject(std::shared_ptr<Object> object) = 0;
    virtual void PushValue(const Value& v) = 0;
};

// CallArgs over a list of Values.
class ValueArgs : public CallArgs {
public:
    explicit ValueArgs(std::span<const Value> values) : values_(values) {}
    int Count() const override { return static_cast<int>(values_.size()); }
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

private:
    const Value* At(int i) const { return i >= 0 && i < Count() ? &values_[static_cast<size_t>(i)] : nullptr; }
    std::span<const Value> values_;
};

// CallResult collecting Values.
class ValueResult : public CallResult {
public:
    void PushNil() override { values.emplace_back(); }
    void PushBool(bool b) override { values.emplace_back(b); }
    void PushInt(int64_t i) override { values.emplace_back(i); }
    void PushNumber(double d) override { values.emplace_back(d); }
    void PushString(std::string_view s) override { values.emplace_back(s); }
    void PushVector2(const Vector2& v) override { values.emplace_back(v); }
    void PushVector3(const Vector3& v) override { values.emplace_back(v); }
    void PushVector4(const Vector4& v) override { values.emplace_back(v); }
    void PushQuaternion(const Quaternion& v) override { values.emplace_back(v); }
    void PushColor(const Color& v) override { values.emplace_back(v); }
    void PushRect(const Rect& v) override { values.emplace_back(v); }
    void PushObject(Object* o) override { values.emplace_back(o); }
    void PushOwnedObject(std::shared_ptr<Object> o) override { values.emplace_back(std::move(o)); }
    void PushValue(const Value& v) override { values.push_back(v); }
    Value First() const { return values.empty() ? Value{} : values.front(); }
    ValueList values;
};

// Raised by marshalling when an argument has the wrong type; the binding adds class and member.
struct ArgumentError {
    int index;  // 0-based
    std::string expected;
    std::string got;
};

}  // namespace engine

#pragma once
// A dynamically typed value: what crosses between scripts, scenes and the engine where a
// parameter is declared as "object". Engine objects travel as references (weak, or owning for
// plain objects made on the fly); tables and functions of a script runtime travel as handles.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Value;
using ValueList = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

// A callable: a script function or a native one. Identity() is equal for two handles of the
// same function, so callbacks made from one script function twice compare equal.
class ScriptFunction {
public:
    virtual ~ScriptFunction() = default;
    virtual Value Call(std::span<const Value> args) = 0;
    virtual const void* Identity() const = 0;
};

// A table of a script runtime.
class ScriptTable {
public:
    virtual ~ScriptTable() = default;
    virtual Value Get(std::string_view key) const = 0;
    virtual void Set(std::string_view key, const Value& value) = 0;
    virtual Value GetIndex(int64_t index) const = 0;  // 1-based
    virtual int64_t Length() const = 0;
    virtual std::map<std::string, std::string> ToStringMap() const = 0;
    virtual const void* Identity() const = 0;
};

// A native function as a ScriptFunction.
class NativeFunction : public ScriptFunction {
public:
    using Fn = std::function<Value(std::span<const Value>)>;
    explicit NativeFunction(Fn fn, const void* identity = nullptr) : fn_(std::move(fn)), identity_(identity ? identity : this) {}
    Value Call(std::span<const Value> args) override;
    const void* Identity() const override { return identity_; }

private:
    Fn fn_;
    const void* identity_;
};

enum class ValueKind {
    Nil, Bool, Integer, Number, String, Object, Vector2, Vector3, Vector4, Quaternion, Color, Rect,
    List, Map, Table, Function
};
const char* ValueKindName(ValueKind kind);

// An object reference: weak always, owning when the object is a plain object made on the fly.
struct ObjectValue {
    Ref<Object> ref;
    std::shared_ptr<Object> owner;
    bool operator==(const ObjectValue& o) const { return ref.Get() == o.ref.Get(); }
};

class Value {
public:
    using Storage = std::variant<std::monostate, bool, int64_t, double, std::string, ObjectValue, Vector2, Vector3,
                                 Vector4, Quaternion, Color, Rect, std::shared_ptr<ValueList>, std::shared_ptr<ValueMap>,
                                 std::shared_ptr<ScriptTable>, std::shared_ptr<ScriptFunction>>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(int64_t(i)) {}
    Value(int64_t i) : v_(i) {}
    Value(uint32_t i) : v_(int64_t(i)) {}
    Value(float d) : v_(double(d)) {}
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s ? s : "")) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(Object* o);
    Value(const Ref<Object>& r) : v_(ObjectValue{r, nullptr}) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(const Ref<T>& r) : v_(ObjectValue{Ref<Object>(r), nullptr}) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(std::shared_ptr<T> owned) : v_(ObjectValue{Ref<Object>(owned.get()), std::shared_ptr<Object>(owned)}) {}
    Value(const Vector2& v) : v_(v) {}
    Value(const Vector3& v) : v_(v) {}
    Value(const Vector4& v) : v_(v) {}
    Value(const Quaternion& v) : v_(v) {}
    Value(const Color& v) : v_(v) {}
    Value(const Rect& v) : v_(v) {}
    Value(ValueList list) : v_(std::make_shared<ValueList>(std::move(list))) {}
    Value(ValueMap map) : v_(std::make_shared<ValueMap>(std::move(map))) {}
    Value(std::shared_ptr<ScriptTable> t) : v_(std::move(t)) {}
    Value(std::shared_ptr<ScriptFunction> f) : v_(std::move(f)) {}

    ValueKind Kind() const;
    bool IsNil() const;  // also true for a dead object reference
    bool IsBool() const { return std::holds_alternative<bool>(v_); }
    bool IsInteger() const { return std::holds_alternative<int64_t>(v_); }
    bool IsNumber() const { return IsInteger() || std::holds_alternative<double>(v_); }
    bool IsString() const { return std::holds_alternative<std::string>(v_); }
    bool IsObject() const { return std::holds_alternative<ObjectValue>(v_); }

    bool AsBool(bool def = false) const;
    int64_t AsInt(int64_t def = 0) const;  // numbers truncate toward zero
    double AsNumber(double def = 0) const;
    std::string AsString(std::string def = "") const;  // strings only
    Object* AsObject() const;
    std::shared_ptr<Object> AsOwnedObject() const;
    template <class T>
    T* As() const {
        return dynamic_cast<T*>(AsObject());
    }
    const ValueList* AsList() const;
    const ValueMap* AsMap() const;
    std::shared_ptr<ScriptTable> AsTable() const;
    std::shared_ptr<ScriptFunction> AsFunction() const;
    template <class T>
    const T* Get() const {
        return std::get_if<T>(&v_);
    }

    // Human-readable form for logs: numbers, strings as they are, objects by name.
    std::string ToString() const;

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

    const Storage& storage() const { return v_; }

private:
    Storage v_;
};

}  // namespace engine

/*
 * Reads the variant inside a dynamic value: it names the kind, extracts concrete C++ types, prints
 * and compares. Kind() is the base that IsNil, ToString and equality decide from, while the As
 * accessors look at the stored alternative directly and return a default or null when it is
 * something else. Object references are weak, so a value can turn into nil between two calls
 * without being written to.
 */
#include "engine/reflect/Value.h"

#include <cstdio>

namespace engine {

// Invoking an empty std::function would throw, so a wrapper without a function returns nil
// instead.
Value NativeFunction::Call(std::span<const Value> args) { return fn_ ? fn_(args) : Value{}; }

const char* ValueKindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Nil: return "nil";
        case ValueKind::Bool: return "boolean";
        case ValueKind::Integer: return "integer";
        case ValueKind::Number: return "number";
        case ValueKind::String: return "string";
        case ValueKind::Object: return "object";
        case ValueKind::Vector2: return "Vector2";
        case ValueKind::Vector3: return "Vector3";
        case ValueKind::Vector4: return "Vector4";
        case ValueKind::Quaternion: return "Quaternion";
        case ValueKind::Color: return "Color";
        case ValueKind::Rect: return "Rect";
        case ValueKind::List: return "list";
        case ValueKind::Map: return "map";
        case ValueKind::Table: return "table";
        case ValueKind::Function: return "function";
    }
    return "?";
}

// A null pointer leaves the storage untouched, giving a plain nil for which IsObject() is false.
// The owner stays null, so this value does not keep the object alive.
Value::Value(Object* o) {
    if (o) v_ = ObjectValue{Ref<Object>(o), nullptr};
}

// The case numbers are positions in Value::Storage; reordering or inserting an alternative there
// requires the same change here. Empty object, table and function handles report Nil, so callers
// that switch on the kind may dereference those handles without a check of their own.
ValueKind Value::Kind() const {
    switch (v_.index()) {
        case 0: return ValueKind::Nil;
        case 1: return ValueKind::Bool;
        case 2: return ValueKind::Integer;
        case 3: return ValueKind::Number;
        case 4: return ValueKind::String;
        case 5: return std::get<ObjectValue>(v_).ref ? ValueKind::Object : ValueKind::Nil;
        case 6: return ValueKind::Vector2;
        case 7: return ValueKind::Vector3;
        case 8: return ValueKind::Vector4;
        case 9: return ValueKind::Quaternion;
        case 10: return ValueKind::Color;
        case 11: return ValueKind::Rect;
        case 12: return ValueKind::List;
        case 13: return ValueKind::Map;
        case 14: return std::get<std::shared_ptr<ScriptTable>>(v_) ? ValueKind::Table : ValueKind::Nil;
        case 15: return std::get<std::shared_ptr<ScriptFunction>>(v_) ? ValueKind::Function : ValueKind::Nil;
    }
    return ValueKind::Nil;
}

bool Value::IsNil() const { return Kind() == ValueKind::Nil; }

bool Value::AsBool(bool def) const {
    if (auto b = std::get_if<bool>(&v_)) return *b;
    return def;
}

int64_t Value::AsInt(int64_t def) const {
    if (auto i = std::get_if<int64_t>(&v_)) return *i;
    if (auto d = std::get_if<double>(&v_)) {
        // Only NaN differs from itself. NaN and doubles beyond the int64 range have no defined
        // conversion, so they give the default. The limit sits slightly inside 2^63, about
        // 9.223e18. Otherwise the fraction is dropped: -2.7 becomes -2.
        if (!(*d == *d) || *d >= 9.2e18 || *d <= -9.2e18) return def;
        return static_cast<int64_t>(*d);
    }
    return def;
}

double Value::AsNumber(double def) const {
    // Integers above 2^53 can lose their last digits here: 9007199254740993 becomes
    // 9007199254740992.
    if (auto i = std::get_if<int64_t>(&v_)) return static_cast<double>(*i);
    if (auto d = std::get_if<double>(&v_)) return *d;
    return def;
}

std::string Value::AsString(std::string def) const {
    if (auto s = std::get_if<std::string>(&v_)) return *s;
    return def;
}

Object* Value::AsObject() const {
    if (auto o = std::get_if<ObjectValue>(&v_)) return o->ref.Get();
    return nullptr;
}

// Null for a weak reference even while its object is alive; only values built from a shared_ptr
// carry an owner.
std::shared_ptr<Object> Value::AsOwnedObject() const {
    if (auto o = std::get_if<ObjectValue>(&v_)) return o->owner;
    return nullptr;
}

// The pointer is borrowed and lasts only while some value still shares the list. Copying a Value
// shares the list rather than duplicating it.
const ValueList* Value::AsList() const {
    if (auto l = std::get_if<std::shared_ptr<ValueList>>(&v_)) return l->get();
    return nullptr;
}

const ValueMap* Value::AsMap() const {
    if (auto m = std::get_if<std::shared_ptr<ValueMap>>(&v_)) return m->get();
    return nullptr;
}

std::shared_ptr<ScriptTable> Value::AsTable() const {
    if (auto t = std::get_if<std::shared_ptr<ScriptTable>>(&v_)) return *t;
    return nullptr;
}

std::shared_ptr<ScriptFunction> Value::AsFunction() const {
    if (auto f = std::get_if<std::shared_ptr<ScriptFunction>>(&v_)) return *f;
    return nullptr;
}

std::string Value::ToString() const {
    switch (Kind()) {
        case ValueKind::Nil: return "nil";
        case ValueKind::Bool: return AsBool() ? "True" : "False";
        case ValueKind::Integer: return std::to_string(std::get<int64_t>(v_));
        case ValueKind::Number: {
            char buf[64];
            // Fourteen significant digits hide rounding noise: 0.1 + 0.2 prints as 0.3. A whole
            // number loses its point, so 3.0 prints as 3, just like the integer.
            std::snprintf(buf, sizeof buf, "%.14g", std::get<double>(v_));
            return buf;
        }
        case ValueKind::String: return std::get<std::string>(v_);
        case ValueKind::Object: return AsObject()->GetName() + " (" + AsObject()->ClassName() + ")";
        case ValueKind::Vector2: return std::get<Vector2>(v_).ToString();
        case ValueKind::Vector3: return std::get<Vector3>(v_).ToString();
        case ValueKind::Vector4: return std::get<Vector4>(v_).ToString();
        case ValueKind::Quaternion: return std::get<Quaternion>(v_).ToString();
        case ValueKind::Color: return std::get<Color>(v_).ToString();
        case ValueKind::Rect: return std::get<Rect>(v_).ToString();
        case ValueKind::List: return "list";
        case ValueKind::Map: return "map";
        case ValueKind::Table: return "table";
        case ValueKind::Function: return "function";
    }
    return "?";
}

bool Value::operator==(const Value& o) const {
    ValueKind a = Kind(), b = o.Kind();
    if ((a == ValueKind::Integer || a == ValueKind::Number) && (b == ValueKind::Integer || b == ValueKind::Number)) {
        // Two integers are compared exactly, because going through double would make
        // 9007199254740992 and 9007199254740993 equal. Mixed pairs do go through double, so 2
        // equals 2.0.
        if (a == ValueKind::Integer && b == ValueKind::Integer) return std::get<int64_t>(v_) == std::get<int64_t>(o.v_);
        return AsNumber() == o.AsNumber();
    }
    if (a != b) return false;
    switch (a) {
        case ValueKind::Nil: return true;
        // Separate handle objects can stand for one script table, so the identities are compared,
        // not the handle pointers. Kind() has already ruled out null handles.
        case ValueKind::Table: return AsTable()->Identity() == o.AsTable()->Identity();
        case ValueKind::Function: return AsFunction()->Identity() == o.AsFunction()->Identity();
        // Lists and maps compare by content, element by element, which comes back into this
        // operator for nested values.
        case ValueKind::List: return *AsList() == *o.AsList();
        case ValueKind::Map: return *AsMap() == *o.AsMap();
        default: return v_ == o.v_;
    }
}

}  // namespace engine

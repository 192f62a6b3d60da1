/*
 * Maps each supported C++ type to the getter and pusher that carry it across a reflected call.
 * Reading goes through the CallArgs interface, so the same code works over any implementation of
 * it. ToValue and FromValue run the same specialisations on a single Value; lists and delegates
 * use them for their elements and arguments, which lets types nest. Accepts looks only at the kind
 * of an argument, so Read can still refuse one that Accepts let through, such as 2.5 for an
 * integer.
 */
#pragma once
// Conversions between C++ types and reflected call arguments and results.
// Marshal<T> has Name() (for messages), Accepts(kind) (overload matching),
// Read(args, i, out) (false on a type mismatch) and Write(result, value).
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/reflect/CallArgs.h"
#include "engine/reflect/Delegate.h"

namespace engine {

// Declared without a body, so a type with no specialisation fails to compile. Enable stays void
// and gives the partial specialisations a place for their enable_if conditions; two of them must
// not hold for the same type, or the choice is ambiguous.
template <class T, class Enable = void>
struct Marshal;

template <>
struct Marshal<bool> {
    static const char* Name() { return "boolean"; }
    // Nil matches because ValueArgs::GetBool reads a missing or nil argument as false.
    static bool Accepts(ValueKind k) { return k == ValueKind::Bool || k == ValueKind::Nil; }
    static bool Read(const CallArgs& a, int i, bool& out) { return a.GetBool(i, out); }
    static void Write(CallResult& r, bool v) { r.PushBool(v); }
};

template <class T>
struct Marshal<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static const char* Name() { return "integer"; }
    static bool Accepts(ValueKind k) { return k == ValueKind::Integer || k == ValueKind::Number; }
    static bool Read(const CallArgs& a, int i, T& out) {
        int64_t v;
        if (!a.GetInt(i, v)) return false;
        // GetInt yields 64 bits, so narrower and unsigned types need a range check. For uint8_t,
        // -1 is below the minimum and 300 is above 255, and both are refused instead of wrapping.
        // For int64_t the check is compiled out.
        if constexpr (sizeof(T) < sizeof(int64_t) || std::is_unsigned_v<T>) {
            // The upper bound is compared as unsigned, since the maximum of uint64_t would become
            // -1 as an int64_t. Testing v > 0 first keeps negative values out of that cast.
            if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
                return false;
        }
        out = static_cast<T>(v);
        return true;
    }
    static void Write(CallResult& r, T v) { r.PushInt(static_cast<int64_t>(v)); }
};

// Enums cross as their number, so renumbering an enumerator changes what a number passed by a
// script means.
template <class T>
struct Marshal<T, std::enable_if_t<std::is_enum_v<T>>> {
    static const char* Name() { return "integer"; }
    static bool Accepts(ValueKind k) { return k == ValueKind::Integer || k == ValueKind::Number; }
    static bool Read(const CallArgs& a, int i, T& out) {
        int64_t v;
        if (!a.GetInt(i, v)) return false;
        out = static_cast<T>(v);
        return true;
    }
    static void Write(CallResult& r, T v) { r.PushInt(static_cast<int64_t>(v)); }
};

template <class T>
struct Marshal<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static const char* Name() { return "number"; }
    static bool Accepts(ValueKind k) { return k == ValueKind::Integer || k == ValueKind::Number; }
    static bool Read(const CallArgs& a, int i, T& out) {
        double v;
        if (!a.GetNumber(i, v)) return false;
        out = static_cast<T>(v);
        return true;
    }
    static void Write(CallResult& r, T v) { r.PushNumber(static_cast<double>(v)); }
};

template <>
struct Marshal<std::string> {
    static const char* Name() { return "string"; }
    static bool Accepts(ValueKind k) { return k == ValueKind::String; }
    static bool Read(const CallArgs& a, int i, std::string& out) {
        std::string_view s;
        if (!a.GetString(i, s)) return false;
        // Copied because the view is valid only during the call.
        out.assign(s);
        return true;
    }
    static void Write(CallResult& r, const std::string& v) { r.PushString(v); }
};

template <>
struct Marshal<std::string_view> {
    static const char* Name() { return "string"; }
    static bool Accepts(ValueKind k) { return k == ValueKind::String; }
    // No copy is made, so a callee that keeps the text must take std::string instead.
    static bool Read(const CallArgs& a, int i, std::string_view& out) { return a.GetString(i, out); }
    static void Write(CallResult& r, std::string_view v) { r.PushString(v); }
};

// There is no Read, so this type serves for results and not for parameters. The null test matters
// because a string_view cannot be built from a null pointer.
template <>
struct Marshal<const char*> {
    static const char* Name() { return "string"; }
    static bool Accepts(ValueKind k) { return k == ValueKind::String; }
    static void Write(CallResult& r, const char* v) {
        if (v) r.PushString(v); else r.PushNil();
    }
};

#define SPROUT_MARSHAL_VALUE_TYPE(T, Getter, Pusher, KindName)                              \
    template <>                                                                              \
    struct Marshal<T> {                                                                      \
        static const char* Name() { return #T; }                                             \
        static bool Accepts(ValueKind k) { return k == ValueKind::KindName; }               \
        static bool Read(const CallArgs& a, int i, T& out) { return a.Getter(i, out); }     \
        static void Write(CallResult& r, const T& v) { r.Pusher(v); }                        \
    };
SPROUT_MARSHAL_VALUE_TYPE(Vector4, GetVector4, PushVector4, Vector4)
SPROUT_MARSHAL_VALUE_TYPE(Quaternion, GetQuaternion, PushQuaternion, Quaternion)
SPROUT_MARSHAL_VALUE_TYPE(Color, GetColor, PushColor, Color)
SPROUT_MARSHAL_VALUE_TYPE(Rect, GetRect, PushRect, Rect)
#undef SPROUT_MARSHAL_VALUE_TYPE

template <>
struct Marshal<Vector2> {
    static const char* Name() { return "Vector2"; }
    // Lists of numbers are not matched here although ValueArgs can read them; they arrive through
    // FromValue, which calls Read without asking Accepts.
    static bool Accepts(ValueKind k) { return k == ValueKind::Vector2 || k == ValueKind::Vector3; }
    static bool Read(const CallArgs& a, int i, Vector2& out) { return a.GetVector2(i, out); }
    static void Write(CallResult& r, const Vector2& v) { r.PushVector2(v); }
};

template <>
struct Marshal<Vector3> {
    static const char* Name() { return "Vector3"; }
    static bool Accepts(ValueKind k) { return k == ValueKind::Vector3 || k == ValueKind::Vector2; }
    static bool Read(const CallArgs& a, int i, Vector3& out) { return a.GetVector3(i, out); }
    static void Write(CallResult& r, const Vector3& v) { r.PushVector3(v); }
};

// Any value ("object" parameters).
template <>
struct Marshal<Value> {
    static const char* Name() { return "any"; }
    static bool Accepts(ValueKind) { return true; }
    static bool Read(const CallArgs& a, int i, Value& out) {
        out = a.GetValue(i);
        return true;
    }
    static void Write(CallResult& r, const Value& v) { r.PushValue(v); }
};

template <class T>
const char* ObjectTypeName() {
    // Tested at compile time: a class that has StaticClassName, its own or inherited, supplies the
    // name shown in messages.
    if constexpr (requires { T::StaticClassName(); })
        return T::StaticClassName();
    else
        return "Object";
}

// Engine objects by pointer: nil reads as nullptr.
template <class T>
struct Marshal<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static const char* Name() { return ObjectTypeName<T>(); }
    static bool Accepts(ValueKind k) { return k == ValueKind::Object || k == ValueKind::Nil; }
    static bool Read(const CallArgs& a, int i, T*& out) {
        Object* o = nullptr;
        // No owner is requested, so the pointer read here does not keep the object alive.
        if (!a.GetObject(i, o, nullptr)) return false;
        if (!o) {
            out = nullptr;
            return true;
        }
        if constexpr (std::is_same_v<T, Object>) {
            out = o;
        } else {
            out = dynamic_cast<T*>(o);
        }
        // An object of another class makes the cast give null, which counts as a mismatch. Nil has
        // already returned true above, so null here cannot mean nil.
        return out != nullptr;
    }
    static void Write(CallResult& r, T* v) { r.PushObject(v); }
};

template <class T>
struct Marshal<Ref<T>> {
    static const char* Name() { return ObjectTypeName<T>(); }
    static bool Accepts(ValueKind k) { return k == ValueKind::Object || k == ValueKind::Nil; }
    static bool Read(const CallArgs& a, int i, Ref<T>& out) {
        T* p = nullptr;
        // Sharing the pointer reader keeps the rules the same: nil gives a Ref made from nullptr,
        // and an object of the wrong class is refused.
        if (!Marshal<T*>::Read(a, i, p)) return false;
        out = Ref<T>(p);
        return true;
    }
    static void Write(CallResult& r, const Ref<T>& v) { r.PushObject(v.Get()); }
};

// Plain objects owned jointly by scripts and the engine.
template <class T>
struct Marshal<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static const char* Name() { return ObjectTypeName<T>(); }
    static bool Accepts(ValueKind k) { return k == ValueKind::Object || k == ValueKind::Nil; }
    static bool Read(const CallArgs& a, int i, std::shared_ptr<T>& out) {
        Object* o = nullptr;
        std::shared_ptr<Object> owner;
        if (!a.GetObject(i, o, &owner)) return false;
        if (!o) {
            out.reset();
            return true;
        }
        // The cast starts from owner, not from o. An object passed without a shared owner leaves
        // owner empty, so the read fails instead of making a second, independent owner from a raw
        // pointer.
        out = std::dynamic_pointer_cast<T>(owner);
        return out != nullptr;
    }
    static void Write(CallResult& r, const std::shared_ptr<T>& v) { r.PushOwnedObject(v); }
};

template <>
struct Marshal<std::shared_ptr<ScriptFunction>> {
    static const char* Name() { return "function"; }
    static bool Accepts(ValueKind k) { return k == ValueKind::Function || k == ValueKind::Nil; }
    static bool Read(const CallArgs& a, int i, std::shared_ptr<ScriptFunction>& out) {
        ValueKind k = a.KindAt(i);
        if (k == ValueKind::Nil) {
            out.reset();
            return true;
        }
        // Checked before GetValue, which turns functions and tables into handles, so a mismatch
        // creates none.
        if (k != ValueKind::Function) return false;
        out = a.GetValue(i).AsFunction();
        return true;
    }
    static void Write(CallResult& r, const std::shared_ptr<ScriptFunction>& v) { r.PushValue(Value(v)); }
};

template <>
struct Marshal<std::shared_ptr<ScriptTable>> {
    static const char* Name() { return "table"; }
    static bool Accepts(ValueKind k) { return k == ValueKind::Table || k == ValueKind::Nil; }
    static bool Read(const CallArgs& a, int i, std::shared_ptr<ScriptTable>& out) {
        ValueKind k = a.KindAt(i);
        if (k == ValueKind::Nil) {
            out.reset();
            return true;
        }
        if (k != ValueKind::Table) return false;
        out = a.GetValue(i).AsTable();
        return true;
    }
    static void Write(CallResult& r, const std::shared_ptr<ScriptTable>& v) { r.PushValue(Value(v)); }
};

template <class... Args>
struct Marshal<Delegate<Args...>> {
    static const char* Name() { return "function"; }
    static bool Accepts(ValueKind k) { return k == ValueKind::Function || k == ValueKind::Nil; }
    static bool Read(const CallArgs& a, int i, Delegate<Args...>& out) {
        std::shared_ptr<ScriptFunction> fn;
        if (!Marshal<std::shared_ptr<ScriptFunction>>::Read(a, i, fn)) return false;
        // Nil leaves fn empty, and FromScript turns that into an empty delegate that tests false.
        out = Delegate<Args...>::FromScript(std::move(fn));
        return true;
    }
    static void Write(CallResult& r, const Delegate<Args...>& d) {
        // A delegate made from a script function goes back as that same function; a native one is
        // wrapped with its identity kept. An empty delegate gives null, hence the nil branch.
        auto fn = d.AsFunction();
        if (fn) r.PushValue(Value(fn)); else r.PushNil();
    }
};

// Element-wise lists: a script array or a Value list.
template <class T>
struct Marshal<std::vector<T>> {
    static const char* Name() { return "array"; }
    static bool Accepts(ValueKind k) { return k == ValueKind::Table || k == ValueKind::List || k == ValueKind::Nil; }
    static bool Read(const CallArgs& a, int i, std::vector<T>& out);
    static void Write(CallResult& r, const std::vector<T>& v);
};

// As a full specialisation its Read and Write are ordinary functions, so a body placed in this
// header outside the struct would need inline.
template <>
struct Marshal<std::map<std::string, std::string>> {
    static const char* Name() { return "table"; }
    static bool Accepts(ValueKind k) { return k == ValueKind::Table || k == ValueKind::Map || k == ValueKind::Nil; }
    static bool Read(const CallArgs& a, int i, std::map<std::string, std::string>& out);
    static void Write(CallResult& r, const std::map<std::string, std::string>& v);
};

// Delegate.h declares this and uses it to pass arguments to script functions, so code that calls a
// delegate with arguments needs this header too. Write pushes one result and First takes it out.
template <class T>
Value ToValue(const T& v) {
    ValueResult r;
    Marshal<std::decay_t<T>>::Write(r, v);
    return r.First();
}

// Reads a Value as T; false when it does not convert.
template <class T>
bool FromValue(const Value& v, T& out) {
    // The span makes this one Value argument 0 without copying it, so args must not outlive v.
    ValueArgs args(std::span<const Value>(&v, 1));
    return Marshal<T>::Read(args, 0, out);
}

// Elements convert one by one through FromValue. With Vector3 elements, [[1, 2, 3], [4, 5]]
// becomes (1, 2, 3) and (4, 5, 0). The first element that fails ends the read with false, and out
// then holds the elements before it.
template <class T>
bool Marshal<std::vector<T>>::Read(const CallArgs& a, int i, std::vector<T>& out) {
    Value v = a.GetValue(i);
    // Cleared before the nil test, so nil gives an empty list and old contents never mix with new
    // ones.
    out.clear();
    if (v.IsNil()) return true;
    if (const ValueList* list = v.AsList()) {
        for (const Value& e : *list) {
            T item{};
            if (!FromValue(e, item)) return false;
            out.push_back(std::move(item));
        }
        return true;
    }
    if (auto t = v.AsTable()) {
        int64_t n = t->Length();
        // Script arrays count from 1, so the last index is n itself; a length of 0 succeeds with
        // an empty list.
        for (int64_t k = 1; k <= n; ++k) {
            T item{};
            if (!FromValue(t->GetIndex(k), item)) return false;
            out.push_back(std::move(item));
        }
        return true;
    }
    return false;
}

template <class T>
void Marshal<std::vector<T>>::Write(CallResult& r, const std::vector<T>& v) {
    ValueList list;
    list.reserve(v.size());
    // ToValue applies the element's own Write, so a vector of vectors becomes a list of lists.
    for (const T& e : v) list.push_back(ToValue(e));
    r.PushValue(Value(std::move(list)));
}

template <class... Args>
template <class Fn, size_t... I>
void Delegate<Args...>::CallWithValues(const Fn& fn, std::span<const Value> values, std::index_sequence<I...>) {
    // Parameters start value-initialised and are stored without references, so a const
    // std::string& parameter has a string to refer to until the call returns. Missing or
    // unconvertible values do not stop the call, and extra ones are ignored: with parameters int
    // and float and the single value 5, fn receives 5 and 0.
    std::tuple<std::decay_t<Args>...> args{};
    ((I < values.size() ? (void)FromValue(values[I], std::get<I>(args)) : (void)0), ...);
    std::apply(fn, args);
}

}  // namespace engine

/*
 * Finds members by name along the base chain, chooses overloads, and runs calls and field access
 * with plain Values. InvokeMethod wraps the Values as CallArgs, resolves the overload, invokes it,
 * and turns an ArgumentError raised while reading arguments into a std::runtime_error naming the
 * method.
 */
#include "engine/reflect/TypeInfo.h"

#include <stdexcept>

#include "engine/reflect/Marshal.h"

namespace engine {

const MethodInfo* MethodGroup::Resolve(const CallArgs& args) const {
    // A single overload is not tested by kind, so a bad argument is reported by position when it
    // is read. Surplus arguments are accepted.
    if (overloads.size() == 1) {
        const MethodInfo* m = overloads.front().get();
        return args.Count() >= m->required ? m : nullptr;
    }
    int n = args.Count();
    // Exact arity whose kinds fit, then overloads with optional parameters.
    for (auto& m : overloads)
        if (m->arity == n && m->matches(args)) return m.get();
    for (auto& m : overloads)
        if (n >= m->required && n <= m->arity && m->matches(args)) return m.get();
    // Last resort: surplus arguments are ignored. With f(a) and f(a, b) given three, the first
    // registered whose kinds fit wins.
    for (auto& m : overloads)
        if (n > m->arity && m->matches(args)) return m.get();
    return nullptr;
}

namespace {
template <class F>
const F* FindIn(const std::vector<std::unique_ptr<F>>& list, std::string_view name) {
    for (auto& f : list)
        if (f->name == name) return f.get();
    return nullptr;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (auto f = FindIn(t->fields, fieldName)) return f;
    return nullptr;
}

const MethodGroup* TypeInfo::FindMethod(std::string_view methodName) const {
    // The nearest type with the name ends the search, so a derived group hides all base overloads
    // of that name.
    for (const TypeInfo* t = this; t; t = t->base) {
        auto it = t->methods.find(methodName);
        if (it != t->methods.end()) return it->second.get();
    }
    return nullptr;
}

const FieldInfo* TypeInfo::FindStaticField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (auto f = FindIn(t->staticFields, fieldName)) return f;
    return nullptr;
}

const MethodGroup* TypeInfo::FindStaticMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        auto it = t->staticMethods.find(methodName);
        if (it != t->staticMethods.end()) return it->second.get();
    }
    return nullptr;
}

// Walks up to the root, then reads the chain backwards. A field redeclared in a derived type is
// listed twice.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : (*it)->fields) out.push_back(f.get());
    return out;
}

namespace detail {
[[noreturn]] void ThrowArgumentError(const CallArgs& args, int index, const char* expected) {
    const char* got = index >= args.Count() ? "no value" : ValueKindName(args.KindAt(index));
    throw ArgumentError{index, expected, got};
}
}  // namespace detail

Value InvokeMethod(const MethodGroup& group, Object* self, std::span<const Value> args) {
    ValueArgs a(args);
    const MethodInfo* m = group.Resolve(a);
    if (!m) throw std::runtime_error("no overload of " + group.name + " takes these " + std::to_string(args.size()) + " arguments");
    ValueResult r;
    // Only ArgumentError is translated; other exceptions from the method pass through.
    try {
        m->invoke(*m, self, a, r);
    } catch (const ArgumentError& e) {
        throw std::runtime_error(group.name + ": argument #" + std::to_string(e.index + 1) + ": expected " + e.expected +
                                 ", got " + e.got);
    }
    return r.First();
}

Value GetFieldValue(const FieldInfo& field, Object* self) {
    ValueResult r;
    field.get(field, self, r);
    return r.First();
}

// False means either a read-only field or a value that does not fit.
bool SetFieldValue(const FieldInfo& field, Object* self, const Value& value) {
    if (!field.set) return false;
    ValueArgs a(std::span<const Value>(&value, 1));
    return field.set(field, self, a, 0);
}

bool Marshal<std::map<std::string, std::string>>::Read(const CallArgs& a, int i, std::map<std::string, std::string>& out) {
    Value v = a.GetValue(i);
    // out is emptied even when the read then fails; nil counts as an empty map.
    out.clear();
    if (v.IsNil()) return true;
    if (auto t = v.AsTable()) {
        out = t->ToStringMap();
        return true;
    }
    if (const ValueMap* m = v.AsMap()) {
        // Values that are not strings are stored as their ToString text.
        for (auto& [k, e] : *m) out[k] = e.IsString() ? e.AsString() : e.ToString();
        return true;
    }
    return false;
}

void Marshal<std::map<std::string, std::string>>::Write(CallResult& r, const std::map<std::string, std::string>& v) {
    ValueMap m;
    for (auto& [k, e] : v) m[k] = Value(e);
    r.PushValue(Value(std::move(m)));
}

}  // namespace engine

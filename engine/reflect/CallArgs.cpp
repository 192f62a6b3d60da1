/*
 * Reads typed arguments out of a span of Values. At() turns an index outside the span into a null
 * pointer, so a getter deals with a missing argument before it looks at the kind. A getter returns
 * false on a mismatch, and the Marshal readers pass that on. Booleans and objects take a missing
 * or nil argument as false and nullptr, while the number, string and vector getters refuse it.
 */
#include "engine/reflect/CallArgs.h"

#include <cmath>

namespace engine {

namespace {
// A vector written as a list of numbers, as scene data gives a vector inside a list field
// ([[x, y, z], ...]): true with its 2 or 3 components when the list is just that.
bool CallArgsNumberList(const Value& v, float (&out)[3], size_t& count) {
    const ValueList* list = v.AsList();
    if (!list || list->size() < 2 || list->size() > 3) return false;
    // A failure can leave out partly written: [1, true] stores 1 and then returns false. Callers
    // pass a scratch array and read it only on success.
    for (size_t k = 0; k < list->size(); ++k) {
        if (!(*list)[k].IsNumber()) return false;
        out[k] = static_cast<float>((*list)[k].AsNumber());
    }
    count = list->size();
    if (count == 2) out[2] = 0;
    return true;
}
}  // namespace

ValueKind ValueArgs::KindAt(int i) const {
    const Value* v = At(i);
    return v ? v->Kind() : ValueKind::Nil;
}

bool ValueArgs::GetBool(int i, bool& out) const {
    const Value* v = At(i);
    if (!v || v->IsNil()) {
        out = false;
        return true;
    }
    if (!v->IsBool()) return false;
    out = v->AsBool();
    return true;
}

bool ValueArgs::GetInt(int i, int64_t& out) const {
    const Value* v = At(i);
    if (!v) return false;
    if (v->IsInteger()) {
        out = v->AsInt();
        return true;
    }
    if (auto d = v->Get<double>()) {
        // Only whole doubles convert: 3.0 gives 3, 2.5 is refused, and NaN fails because it never
        // equals its own floor. The bound lies just below 2^63 (about 9.223e18), so infinity and
        // values whose cast would overflow are refused.
        if (std::floor(*d) != *d || !(std::fabs(*d) < 9.2e18)) return false;
        out = static_cast<int64_t>(*d);
        return true;
    }
    return false;
}

bool ValueArgs::GetNumber(int i, double& out) const {
    const Value* v = At(i);
    if (!v || !v->IsNumber()) return false;
    out = v->AsNumber();
    return true;
}

bool ValueArgs::GetString(int i, std::string_view& out) const {
    const Value* v = At(i);
    if (!v) return false;
    if (auto s = v->Get<std::string>()) {
        out = *s;
        return true;
    }
    return false;
}

bool ValueArgs::GetVector2(int i, Vector2& out) const {
    const Value* v = At(i);
    if (!v) return false;
    if (auto p = v->Get<Vector2>()) return out = *p, true;
    if (auto p = v->Get<Vector3>()) return out = Vector2{p->x, p->y}, true;
    float f[3];
    size_t n = 0;
    // A list needs exactly 2 numbers here: a Vector3 value loses its z, but the list [1, 2, 3] is
    // refused.
    if (CallArgsNumberList(*v, f, n) && n == 2) return out = Vector2{f[0], f[1]}, true;
    return false;
}

bool ValueArgs::GetVector3(int i, Vector3& out) const {
    const Value* v = At(i);
    if (!v) return false;
    if (auto p = v->Get<Vector3>()) return out = *p, true;
    if (auto p = v->Get<Vector2>()) return out = Vector3{p->x, p->y, 0}, true;
    float f[3];
    size_t n = 0;
    if (CallArgsNumberList(*v, f, n)) return out = Vector3{f[0], f[1], f[2]}, true;
    return false;
}

#define SPROUT_VALUE_ARG(T)                                  \
    bool ValueArgs::Get##T(int i, T& out) const {            \
        const Value* v = At(i);                              \
        if (!v) return false;                                \
        if (auto p = v->Get<T>()) return out = *p, true;     \
        return false;                                        \
    }
SPROUT_VALUE_ARG(Vector4)
SPROUT_VALUE_ARG(Quaternion)
SPROUT_VALUE_ARG(Color)
SPROUT_VALUE_ARG(Rect)
#undef SPROUT_VALUE_ARG

bool ValueArgs::GetObject(int i, Object*& object, std::shared_ptr<Object>* owner) const {
    const Value* v = At(i);
    // Cleared first, so a refused argument leaves nullptr. owner is written only for an object, so
    // a caller that passes one should start with it empty.
    object = nullptr;
    if (!v || v->IsNil()) return true;
    if (!v->IsObject()) return false;
    object = v->AsObject();
    if (owner) *owner = v->AsOwnedObject();
    return true;
}

Value ValueArgs::GetValue(int i) const {
    const Value* v = At(i);
    return v ? *v : Value{};
}

}  // namespace engine

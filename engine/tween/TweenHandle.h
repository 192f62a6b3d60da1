#pragma once
// How scripts hold a tween: a small object around a Tween handle, made each time a tween crosses
// to a script (scripts own it). Reflected as "Tween". Marshal<Tween> below does the crossing, so
// C++ functions that take or return a Tween can be reflected as they are.
#include "engine/core/Object.h"
#include "engine/reflect/Marshal.h"
#include "engine/tween/Tween.h"

namespace engine {

template <class T>
class TypeBuilder;

class TweenHandle : public Object {
    SPROUT_OBJECT(TweenHandle, Object)
public:
    TweenHandle() = default;
    explicit TweenHandle(Tween tween) : tween_(tween) {}
    Tween Get() const { return tween_; }

    static void Reflect(TypeBuilder<TweenHandle>& t);

private:
    Tween tween_;
};

template <>
struct Marshal<Tween> {
    static const char* Name() { return "Tween"; }
    static bool Accepts(ValueKind k) { return k == ValueKind::Object || k == ValueKind::Nil; }
    static bool Read(const CallArgs& a, int i, Tween& out) {
        Object* o = nullptr;
        if (!a.GetObject(i, o, nullptr)) return false;
        if (!o) {
            out = Tween();
            return true;
        }
        auto* h = dynamic_cast<TweenHandle*>(o);
        if (!h) return false;
        out = h->Get();
        return true;
    }
    // A tween that has ended (or none) reaches scripts as nil.
    static void Write(CallResult& r, const Tween& t) {
        if (t.IsActive())
            r.PushOwnedObject(std::make_shared<TweenHandle>(t));
        else
            r.PushNil();
    }
};

}  // namespace engine

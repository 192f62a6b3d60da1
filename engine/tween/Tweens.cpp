/*
 * Makes tweens of delays, floats and sequences: each maker creates a record in the shared
 * TweenManager, fills in its payload or extra state and returns a handle. Required pointers and
 * functions are checked before creation, so a refused call leaves no record behind. Lookups and
 * kills by target go straight to the manager.
 */
#include "engine/tween/Tweens.h"

#include "engine/tween/TweenManager.h"

namespace engine {

using namespace tween_flags;

Tween Tweens::Delay(float seconds) {
    TweenManager& m = TweenManager::Get();
    return m.HandleOf(m.Create(TweenKind::Delay, nullptr, seconds));
}

Tween Tweens::To(Object* owner, float* field, float to, float seconds) {
    if (!field) return {};
    TweenManager& m = TweenManager::Get();
    uint32_t i = m.Create(TweenKind::FloatField, owner, seconds);
    TweenRecord& r = m.Record(i);
    r.p.f.field = field;
    // Only the end is set; without kHasFrom the start value is read when the tween starts.
    r.p.f.to = to;
    return m.HandleOf(i);
}

Tween Tweens::Value(float from, float to, float seconds, Delegate<float> onValue) {
    TweenManager& m = TweenManager::Get();
    uint32_t i = m.Create(TweenKind::FloatValue, nullptr, seconds);
    TweenRecord& r = m.Record(i);
    r.p.f.from = from;
    r.p.f.to = to;
    r.p.f.current = from;
    // There is no field or getter to read a start value from, so the given one must be marked as
    // final.
    r.flags |= kHasFrom;
    if (onValue) {
        m.Extra(i).onValue = std::move(onValue);
        // kCallsBack is part of kSlow, so only tweens that have a callback leave the straight step
        // for it.
        m.Record(i).flags |= kCallsBack;
    }
    return m.HandleOf(i);
}

Tween Tweens::To(Object* owner, std::function<float()> getter, std::function<void(float)> setter, float to,
                 float seconds) {
    if (!getter || !setter) return {};
    TweenManager& m = TweenManager::Get();
    uint32_t i = m.Create(TweenKind::FloatCustom, owner, seconds);
    m.Record(i).p.f.to = to;
    TweenExtra& x = m.Extra(i);
    x.getFloat = std::move(getter);
    x.setFloat = std::move(setter);
    return m.HandleOf(i);
}

Sequence Tweens::NewSequence() {
    TweenManager& m = TweenManager::Get();
    // Starts with no length; adding items extends it.
    return Sequence(m.HandleOf(m.Create(TweenKind::Sequence, nullptr, 0.f)));
}

int Tweens::Kill(Object* target, bool complete) { return TweenManager::Get().Kill(target, complete); }

int Tweens::KillNode(Node* node, bool complete) { return TweenManager::Get().KillNode(node, complete); }

bool Tweens::IsTweening(const Object* target) { return TweenManager::Get().IsTweening(target); }

}  // namespace engine

#pragma once
// The washed or watered object: while `work` is set, every drop (a collider on layer 10)
// entering its trigger counts; when the count passes waterCount it restarts at 0 and the
// callback runs (once only, with `once`).
#include "engine/core/Component.h"
#include "engine/physics/ContactHandlers.h"
#include "engine/reflect/Delegate.h"

class TakeShower : public engine::Component, public engine::TriggerHandler {
    SPROUT_OBJECT(TakeShower, engine::Component)
public:
    using Callback = engine::Delegate<>;
    static constexpr int kDropLayer = 10;

    int waterCount = 10;
    int count = 0;
    bool work = false;
    bool once = false;
    Callback ua;

    void SetAction(Callback action, bool jusetOnce);
    void StopWork() { work = false; }
    static void Reflect(engine::TypeBuilder<TakeShower>& t);

protected:
    void OnTriggerEnter(engine::Collider* other) override;
};

/*
 * Hides the flowers and shrinks the mask to nothing at start, then on StartOpenFlower grows the
 * mask and queues one delayed step per flower. OnTick runs the steps that are due. Queueing and
 * running both read unscaled time and must stay on the same clock, or the delays would be wrong.
 */
#include "minigames/OpenFlower.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TransformTweens.h"

void OpenFlower::OnStart() {
    if (mask) mask->SetLocalScale(engine::Vector3(0, 0, 0));
    for (auto& f : flowers)
        if (f) f->GetNode()->SetActive(false);
}

void OpenFlower::StartOpenFlower() {
    if (mask) engine::TransformTweens::Scale(mask.Get(), engine::Vector3(50, 50, 50), spriteOpenTime);
    const double now = engine::Time::unscaledTime();
    std::uniform_real_distribution<double> extra(0.0, 1.0);
    for (auto& f : flowers) {
        engine::Ref<engine::Transform> flower = f;
        // Each flower waits for the mask plus a random part of a second: with spriteOpenTime 1 it
        // appears 1 to 2 seconds after the call. The step tests its reference because the flower
        // may be gone by then.
        steps_.After(now, spriteOpenTime + extra(rng_), [flower] {
            if (engine::Transform* t = flower.Get()) t->GetNode()->SetActive(true);
        });
    }
}

void OpenFlower::OnTick() { steps_.Run(engine::Time::unscaledTime()); }

void OpenFlower::Reflect(engine::TypeBuilder<OpenFlower>& t) {
    t.Base<engine::Component>()
        .Field("spriteOpenTime", &OpenFlower::spriteOpenTime, "seconds the mask grows")
        .Field("mask", &OpenFlower::mask, "the growing mask")
        .Field("flowers", &OpenFlower::flowers, "flowers shown one by one")
        .Method("StartOpenFlower", &OpenFlower::StartOpenFlower);
}

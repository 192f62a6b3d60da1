/*
 * Counts drops that enter the trigger and runs a stored callback when enough have arrived.
 * SetAction stores the callback and switches counting on; the trigger handler does the rest.
 */
#include "minigames/TakeShower.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/collision3d/Collider.h"
#include "engine/reflect/TypeBuilder.h"

void TakeShower::SetAction(Callback action, bool jusetOnce) {
    ua = std::move(action);
    work = true;
    once = jusetOnce;
}

void TakeShower::OnTriggerEnter(engine::Collider* other) {
    if (!work || !other || other->GetNode()->GetLayer() != kDropLayer) return;
    if (waterCount < 0) {
        engine::Log::Error("TakeShower: waterCount must be 0 or more, not " + std::to_string(waterCount) + "; 0 is used");
        waterCount = 0;
    }
    // The callback runs on the drop after waterCount: with 10, the eleventh triggers it, and with
    // 0 every drop does.
    if (++count <= waterCount) return;
    count = 0;
    // The callback is copied and the stored one cleared before the call, so a callback that itself
    // calls SetAction keeps its new setting.
    Callback act = ua;
    if (once) {
        ua = {};
        work = false;
    }
    if (act) act();
}

void TakeShower::Reflect(engine::TypeBuilder<TakeShower>& t) {
    using T = TakeShower;
    t.Base<engine::Component>()
        .Field("waterCount", &T::waterCount, "drops that make one report (one more calls back)")
        .Field("count", &T::count, "drops counted since the last report", false)
        .Field("work", &T::work, "counting")
        .Field("once", &T::once, "report only once")
        .Field("ua", &T::ua, "the report", false)
        .Method("SetAction", &T::SetAction)
        .Method("StopWork", &T::StopWork);
}

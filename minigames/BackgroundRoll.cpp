/*
 * Works out the position from the elapsed time on each tick instead of adding steps, so rounding
 * errors do not build up and startPosition stays the fixed base.
 */
#include "minigames/BackgroundRoll.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

void BackgroundRoll::OnStart() {
    thisT = GetNode()->GetTransform();
    startPosition = thisT->GetLocalPosition();
    startTime_ = engine::Time::time();
}

void BackgroundRoll::OnTick() {
    if (!thisT) return;
    // Without a cycle length the node stays at its start.
    double r = 0;
    // A speed that is not finite would turn the remainder into NaN and pass it on to the position.
    if (RepeatDis > 0 && std::isfinite(Speed)) {
        // With Speed 2 and RepeatDis 5, 4 seconds give 8 mod 5 = 3.
        r = std::fmod((engine::Time::time() - startTime_) * Speed, static_cast<double>(RepeatDis));
        // fmod keeps the sign of its first argument: Speed -2 gives -3 here, which becomes 2, so
        // the node runs backwards within the same stretch.
        if (r < 0) r += RepeatDis;
    }
    const engine::Vector3 dir = Horizontal ? engine::Vector3::Right() : engine::Vector3::Up();
    thisT->SetLocalPosition(startPosition + dir * static_cast<float>(r));
}

void BackgroundRoll::Reflect(engine::TypeBuilder<BackgroundRoll>& t) {
    t.Base<engine::Component>()
        .Field("Speed", &BackgroundRoll::Speed, "units per second")
        .Field("RepeatDis", &BackgroundRoll::RepeatDis, "length of the cycle")
        .Field("Horizontal", &BackgroundRoll::Horizontal, "slide along x, else along y")
        .Field("startPosition", &BackgroundRoll::startPosition, "local position at the start", false);
}

/*
 * Adds a velocity to the node's world position on each tick, and lets SetSpeed change that
 * velocity at once or gradually. The tweens write straight into SpeedConst, which OnTick reads, so
 * a change shows in the very next step.
 */
#include "minigames/FlyMove.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tweens.h"

void FlyMove::SetSpeed(const engine::Vector3& sped, float time) {
    // A NaN or infinity would spread into the position through OnTick. The test precedes Kill, so
    // a refused call leaves a running speed change alone.
    if (!std::isfinite(sped.x) || !std::isfinite(sped.y) || !std::isfinite(sped.z)) {
        engine::Log::Error("FlyMove: speed is not a number");
        return;
    }
    // An older tween left alive would go on writing SpeedConst against the new value.
    engine::Tweens::Kill(this);
    if (!(time > 0)) {
        SpeedConst = sped;
        return;
    }
    engine::Tweens::To(this, &SpeedConst.x, sped.x, time);
    engine::Tweens::To(this, &SpeedConst.y, sped.y, time);
    engine::Tweens::To(this, &SpeedConst.z, sped.z, time);
}

void FlyMove::OnTick() {
    if (!AcitveMove) return;
    const float dt = engine::Time::deltaTime();
    // SpeedDir is not normalised, so its length scales the speed: 2 * 1 over 0.02 s moves 0.04
    // units, and a direction of 2 doubles that.
    Movement = engine::Vector3(SpeedConst.x * SpeedDir.x, SpeedConst.y * SpeedDir.y, SpeedConst.z * SpeedDir.z) * dt;
    engine::Transform* t = GetNode()->GetTransform();
    t->SetPosition(t->GetPosition() + Movement);
}

void FlyMove::Reflect(engine::TypeBuilder<FlyMove>& t) {
    using M = FlyMove;
    t.Base<engine::Component>()
        .Field("SpeedConst", &M::SpeedConst, "speed per axis, units per second")
        .Field("SpeedDir", &M::SpeedDir, "direction per axis (multiplied with SpeedConst)")
        .Field("AcitveMove", &M::AcitveMove, "moves while set")
        .Field("Movement", &M::Movement, "the last step", false)
        .Method("SetSpeed", &M::SetSpeed);
}

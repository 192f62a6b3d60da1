/*
 * Moves and spins a body by its own speed values, and removes the node when an optional lifetime
 * ends. Motion is advanced in OnFixedTick with the fixed time step, while the lifetime is checked
 * in OnTick.
 */
#include "interaction/Rigid2dObj.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeBuilder.h"

void Rigid2dObj::OnStart() { Rigidbody2D = engine::Ref<engine::Rigidbody2D>(GetNode()->GetComponent<engine::Rigidbody2D>()); }

void Rigid2dObj::SetSpeed(const engine::Vector3& speed, float rotateSpeed) {
    // Only x and y are used; z is dropped.
    Speed = engine::Vector2(speed.x, speed.y);
    RotateSpeed = rotateSpeed;
    IsActive = true;
}

// Negative times are clamped to 0, meaning removal on the next tick, since a negative destroyAt_
// stands for no limit. A later call replaces the earlier deadline.
void Rigid2dObj::SetLifeTime(float time) { destroyAt_ = engine::Time::time() + std::max(0.f, time); }

void Rigid2dObj::OnFixedTick() {
    engine::Rigidbody2D* body = Rigidbody2D.Get();
    if (!body) return;
    const float dt = engine::Time::fixedDeltaTime();
    body->SetRotation(body->GetRotation() + RotateSpeed * dt);
    Speed = Speed + Acc * dt;
    // From rest with Acc 10 and dt 0.02, Speed becomes 0.2 and the step is (0.2 + 0.2) * 0.02 =
    // 0.008.
    body->MovePosition(body->GetPosition() + (Speed + Acc * dt) * dt);
}

void Rigid2dObj::OnTick() {
    if (destroyAt_ >= 0 && engine::Time::time() + 1e-9 >= destroyAt_) {
        // Cleared first, so that Destroy is requested only once.
        destroyAt_ = -1;
        engine::Object::Destroy(GetNode());
    }
}

void Rigid2dObj::Reflect(engine::TypeBuilder<Rigid2dObj>& t) {
    t.Base<engine::Component>()
        .Field("Speed", &Rigid2dObj::Speed, "velocity, units per second")
        .Field("RotateSpeed", &Rigid2dObj::RotateSpeed, "spin, degrees per second")
        .Field("Acc", &Rigid2dObj::Acc, "acceleration, units per second squared")
        .Field("Rigidbody2D", &Rigid2dObj::Rigidbody2D, "its body", false)
        .Field("IsActive", &Rigid2dObj::IsActive, "a speed was set", false)
        .Method("SetSpeed", &Rigid2dObj::SetSpeed)
        .Method("SetAcc", &Rigid2dObj::SetAcc)
        .Method("SetLifeTime", &Rigid2dObj::SetLifeTime);
}

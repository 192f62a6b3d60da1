/*
 * Steers the flyer in two rhythms: OnTick turns the pointer into Movement and keeps the node
 * inside the view, and OnFixedTick hands the latest Movement to the body as its velocity.
 * Collisions and triggers both end in Ram, which settles the damage between flyer and enemy.
 */
#include "minigames/FlyPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "minigames/FlyEnemy.h"
#include "minigames/FlyHealth.h"
#include "minigames/MinigameCamera.h"

engine::Camera* FlyPlayer::GetCamera() {
    // SCamera can hold any component, so it is cast; when it is empty or no camera, the main
    // camera replaces it and is kept for later calls.
    if (auto* c = dynamic_cast<engine::Camera*>(SCamera.Get())) return c;
    engine::Camera* c = engine::Camera::Main();
    SCamera = c;
    return c;
}

void FlyPlayer::OnTick() {
    engine::Vector2 screen;
    if (MinigameCamera::HeldPointer(screen)) {
        Speed = SpeedForce;
    } else {
        // Added once per frame without frame time: from 8 with -2 the extra speed runs 6, 4, 2, 0
        // and is then held at 0 by the clamp.
        Speed = Speed + SpeedAcc;
        Speed.x = std::max(Speed.x, 0.0f);
        Speed.y = std::max(Speed.y, 0.0f);
    }
    Movement = engine::Vector2((SpeedConst.x + Speed.x) * SpeedDir.x, (SpeedConst.y + Speed.y) * SpeedDir.y);
    engine::Camera* cam = GetCamera();
    // Movement is already set here, so without a camera the flyer still moves, just without
    // limits.
    if (!cam) return;
    engine::Transform* t = GetNode()->GetTransform();
    engine::Vector3 p = t->GetPosition();
    // The corners must be taken at the flyer's own depth, since with a perspective camera the
    // visible area grows with distance.
    const float depth = cam->WorldToViewportPoint(p).z;
    const engine::Vector3 lo = cam->ViewportToWorldPoint(engine::Vector3(0, 0, depth));
    const engine::Vector3 hi = cam->ViewportToWorldPoint(engine::Vector3(1, 1, depth));
    // A turned camera can swap the corners, and std::clamp needs its low bound not above the high
    // one. The node's position is limited, not the edges of its picture.
    const float x = std::clamp(p.x, std::min(lo.x, hi.x), std::max(lo.x, hi.x));
    const float y = std::clamp(p.y, std::min(lo.y, hi.y), std::max(lo.y, hi.y));
    if (x != p.x || y != p.y) {
        p.x = x, p.y = y;
        t->SetPosition(p);
        // The body gets the same place as the transform so that the two agree.
        if (auto* body = GetNode()->GetComponent<engine::Rigidbody2D>()) body->SetPosition({x, y});
    }
}

void FlyPlayer::OnFixedTick() {
    if (auto* body = GetNode()->GetComponent<engine::Rigidbody2D>()) body->SetVelocity(Movement);
}

void FlyPlayer::Ram(engine::Node* other) {
    // An enemy already going down is skipped, so a second contact in the same frame does not cost
    // another hit point.
    if (!other || other->IsDestroyPending() || GetNode()->IsDestroyPending()) return;
    if (other->GetName().find("Poulpi") == std::string::npos || !other->GetComponent<FlyEnemy>()) return;
    // Passing the enemy's own hp brings it to exactly 0, whatever it had left.
    if (auto* h = other->GetComponent<FlyHealth>()) h->Damage(h->hp);
    if (auto* mine = GetNode()->GetComponent<FlyHealth>()) mine->Damage(1);
}

void FlyPlayer::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (auto* c = collision.GetCollider()) Ram(c->GetNode());
}

void FlyPlayer::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other) Ram(other->GetNode());
}

void FlyPlayer::Reflect(engine::TypeBuilder<FlyPlayer>& t) {
    using P = FlyPlayer;
    t.Base<engine::Component>()
        .Field("SCamera", &P::SCamera, "camera (else the main camera)")
        .Field("SpeedConst", &P::SpeedConst, "steady speed, units per second")
        .Field("SpeedDir", &P::SpeedDir, "direction per axis")
        .Field("SpeedForce", &P::SpeedForce, "extra speed while the pointer is held")
        .Field("SpeedAcc", &P::SpeedAcc, "change of the extra speed per frame after release")
        .Field("Speed", &P::Speed, "the extra speed now", false)
        .Field("Movement", &P::Movement, "velocity of the body", false)
        .Method("GetCamera", &P::GetCamera);
}

/*
 * Moves a node toward the last point where the pointer was held, then clamps it to the camera's
 * view. While the pointer is held, each tick refreshes TargetPos; after release the node keeps
 * heading there until it is close. A zero TargetPos means there is no target.
 */
#include "minigames/RollMoveCtrol.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "minigames/MinigameCamera.h"

using engine::Vector3;

engine::Camera* RollMoveCtrol::GetCamera() { return MinigameCamera::Resolve(SCamera); }

void RollMoveCtrol::OnTick() {
    engine::Transform* t = GetNode()->GetTransform();
    engine::Camera* cam = GetCamera();
    Vector3 pos = t->GetPosition();
    engine::Vector2 screen;
    if (cam && MinigameCamera::HeldPointer(screen)) {
        // Projected at the node's own position, so the target lies at its depth.
        ControlPos = MinigameCamera::ScreenToWorldAt(cam, screen, pos);
        TargetPos = ControlPos;
    }
    Movement = Vector3::Zero();
    const bool hasTarget = !(TargetPos.x == 0 && TargetPos.y == 0 && TargetPos.z == 0);
    if (hasTarget) {
        Vector3 to = TargetPos - pos;
        // The direction is normalized before ControlDir scales it, so a blocked axis still takes
        // its share of the speed. For an offset of (3, 4, 0), a step of 1 and ControlDir (0, 1,
        // 0), the node moves 0.8 in y. The length test avoids normalizing a zero vector.
        if (to.Magnitude() > 0) Movement = to.Normalized() * (SpeedConst * engine::Time::deltaTime()) * ControlDir;
        if (to.Magnitude() < 0.2f) TargetPos = Vector3::Zero();
    }
    pos = pos + Movement;
    if (cam) {
        const Vector3 camPos = cam->GetNode()->GetTransform()->GetPosition();
        // Distance along the camera's forward axis, which the viewport corners need to be taken
        // level with the node.
        const float depth = std::fabs(Vector3::Dot(pos - camPos, cam->GetNode()->GetTransform()->Forward()));
        Vector3 lo = cam->ViewportToWorldPoint(Vector3(0, 0, depth));
        Vector3 hi = cam->ViewportToWorldPoint(Vector3(1, 1, depth));
        // The corners are sorted first because std::clamp needs its low bound not above the high
        // one. In y the node may go 2 units beyond the view.
        pos.x = std::clamp(pos.x, std::min(lo.x, hi.x), std::max(lo.x, hi.x));
        pos.y = std::clamp(pos.y, std::min(lo.y, hi.y) - 2, std::max(lo.y, hi.y) + 2);
    }
    t->SetPosition(pos);
}

void RollMoveCtrol::Reflect(engine::TypeBuilder<RollMoveCtrol>& t) {
    using R = RollMoveCtrol;
    t.Base<engine::Component>()
        .Field("SCamera", &R::SCamera, "camera (else the scene or main camera)")
        .Field("SpeedConst", &R::SpeedConst, "units per second toward the finger")
        .Field("ControlDir", &R::ControlDir, "per-axis factor of the movement")
        .Field("ControlPos", &R::ControlPos, "the finger in the world", false)
        .Field("TargetPos", &R::TargetPos, "where it goes; zero: nowhere", false)
        .Field("Speed", &R::Speed, "informational")
        .Field("RangeY", &R::RangeY, "informational")
        .Field("Movement", &R::Movement, "the last step", false)
        .Field("RigidBody", &R::RigidBody, "informational");
}

/*
 * Shifts or turns an eye toward a target or the held finger, measuring from the world position it
 * had at start. With a target set, each active tick places the eye by it and the finger is not
 * read. Otherwise the finger drives it, and wasHeld_ remembers the previous frame so that a turned
 * eye can go back after the release.
 */
#include "minigames/FollowingBhv.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "minigames/EyeStep.h"
#include "minigames/MinigameCamera.h"

using engine::Vector2;
using engine::Vector3;

// The rest place is a fixed world position: if the parent moves later, the eye is still placed
// around the old spot.
void FollowingBhv::OnStart() { OrgPos = GetNode()->GetTransform()->GetPosition(); }

void FollowingBhv::SetTargetObj(engine::Transform* obj) {
    const bool first = !followTarget;
    followTarget = obj;
    // Places the eye at once when there was no target before, even while FollowActived is off.
    if (obj && first) EyeFollowObj();
}

void FollowingBhv::EyeFollowObj() {
    engine::Camera* cam = MinigameCamera::Resolve(MainCamera);
    if (!cam || !followTarget) return;
    const Vector3 b = cam->WorldToScreenPoint(followTarget->GetPosition());
    GetNode()->GetTransform()->SetPosition(EyeStep::Place(*cam, OrgPos, Vector2(b.x, b.y), DistanceMax, Degree));
}

void FollowingBhv::OnTick() {
    if (!FollowActived) return;
    if (followTarget) {
        EyeFollowObj();
        return;
    }
    engine::Transform* t = GetNode()->GetTransform();
    Vector2 screen;
    const bool held = MinigameCamera::HeldPointer(screen);
    engine::Camera* cam = MinigameCamera::Resolve(MainCamera);
    if (held && cam) {
        // The finger is followed with a fixed 1 here, while Degree applies to targets.
        if (FollowingType == BoneFollowType::Position)
            t->SetPosition(EyeStep::Place(*cam, OrgPos, screen, DistanceMax, 1));
        else
            EyeStep::TurnUpToward(t, EyeStep::FromRest(*cam, OrgPos, screen));
    } else if (wasHeld_ && FollowingType == BoneFollowType::Rotate) {
        // Only a turned eye is brought back; a shifted one stays where the finger left it.
        engine::TransformTweens::Rotate(t, engine::Quaternion::Identity(), 0.2f, engine::TweenSpace::Local);
    }
    // Without this the turn back would not start, or would restart on every idle frame.
    wasHeld_ = held;
}

void FollowingBhv::Reflect(engine::TypeBuilder<FollowingBhv>& t) {
    using F = FollowingBhv;
    t.Base<engine::Component>()
        .Field("DistanceMax", &F::DistanceMax, "largest offset from the rest place")
        .Field("Degree", &F::Degree, "sensitivity")
        .Field("MainCamera", &F::MainCamera, "camera (else the scene or main camera)")
        .Field("FollowActived", &F::FollowActived, "looking is on")
        .Field("FollowingType", &F::FollowingType, "Position 0, Rotate 1")
        .Field("RotateRange", &F::RotateRange, "informational")
        .Field("followTarget", &F::followTarget, "what it looks at")
        .Field("OrgPos", &F::OrgPos, "world rest position", false)
        .Method("SetTargetObj", &F::SetTargetObj)
        .Method("SetFollowActive", &F::SetFollowActive)
        .Method("EyeFollowObj", &F::EyeFollowObj);
}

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

void FollowingBhv::OnStart() { OrgPos = GetNode()->GetTransform()->GetPosition(); }

void FollowingBhv::SetTargetObj(engine::Transform* obj) {
    const bool first = !followTarget;
    followTarget = obj;
    if (obj && first) EyeFollowObj();
}

void FollowingBhv::EyeFollowObj() {
    engine::Camera* cam = MinigameCamera::Resolve(MainCamera);
    if (!cam || !followTarget) return;
    // Measured from the rest place, so the eye settles instead of creeping after its own offset.
    Vector3 a = cam->WorldToScreenPoint(OrgPos);
    Vector3 b = cam->WorldToScreenPoint(followTarget->GetPosition());
    Vector2 size = EyeStep::ScreenSize();
    Vector3 off = EyeStep::Offset(Vector2(b.x - a.x, b.y - a.y), DistanceMax, Degree, static_cast<int>(size.x), static_cast<int>(size.y));
    GetNode()->GetTransform()->SetPosition(OrgPos + off);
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
        Vector3 a = cam->WorldToScreenPoint(OrgPos);
        Vector2 d(screen.x - a.x, screen.y - a.y);
        if (FollowingType == BoneFollowType::Position) {
            Vector2 size = EyeStep::ScreenSize();
            t->SetPosition(OrgPos + EyeStep::Offset(d, DistanceMax, 1, static_cast<int>(size.x), static_cast<int>(size.y)));
        } else if (d.Magnitude() > 0) {
            t->SetEulerAngles(Vector3(0, 0, std::atan2(-d.x, d.y) * 57.29577951308232f));
        }
    } else if (wasHeld_ && FollowingType == BoneFollowType::Rotate) {
        engine::TransformTweens::Rotate(t, engine::Quaternion::Identity(), 0.2f, engine::TweenSpace::Local);
    }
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

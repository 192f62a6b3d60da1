#include "minigames/Following.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "minigames/EyeStep.h"
#include "minigames/MinigameCamera.h"

using engine::Vector2;
using engine::Vector3;

void Following::OnCreate() {
    if (!SkelBone) SkelBone = GetNode()->GetComponent(std::string_view("BoneFollower"));
    TakeRest();
}

void Following::TakeRest() {
    engine::Transform* t = GetNode()->GetTransform();
    LocalOrgPos = t->GetLocalPosition();
    engine::Transform* parent = t->GetParent();
    OrgPosOffset = parent ? t->GetPosition() - parent->GetPosition() : Vector3::Zero();
}

void Following::SetBoneOverride(bool overrideMode) {
    engine::Component* bone = SkelBone.Get();
    const engine::TypeInfo* info = bone ? bone->GetTypeInfo() : nullptr;
    if (const engine::FieldInfo* f = info ? info->FindField("mode") : nullptr)
        engine::SetFieldValue(*f, bone, engine::Value(overrideMode ? 1 : 0));
}

void Following::SetTargetObj(engine::Transform* obj) {
    const bool first = !followTarget;
    if (obj) {
        SetBoneOverride(true);
    } else {
        ReturnBone();
    }
    followTarget = obj;
    if (obj && first) EyeFollowObj();
}

void Following::SetFollowActive(bool active) {
    FollowActived = active;
    if (!active) ReturnBone();
}

void Following::EyeFollowObj() {
    engine::Camera* cam = MinigameCamera::Resolve(MainCamera);
    engine::Transform* t = GetNode()->GetTransform();
    if (!cam || !followTarget) return;
    engine::Transform* parent = t->GetParent();
    const Vector3 rest = (parent ? parent->GetPosition() : Vector3::Zero()) + OrgPosOffset;
    // Measured from the rest place, so the eye settles instead of creeping after its own offset.
    Vector3 a = cam->WorldToScreenPoint(rest);
    Vector3 b = cam->WorldToScreenPoint(followTarget->GetPosition());
    Vector2 size = EyeStep::ScreenSize();
    Vector3 off = EyeStep::Offset(Vector2(b.x - a.x, b.y - a.y), DistanceMax, Degree, static_cast<int>(size.x), static_cast<int>(size.y));
    t->SetPosition(rest + off);
}

void Following::OnTick() {
    if (returnIn_ >= 0 && returnIn_-- == 0) {
        if (SkelBone && FollowingType != BoneFollowType::Rotate) SetBoneOverride(false);
    }
    if (!FollowActived) return;
    if (followTarget) {
        EyeFollowObj();
        return;
    }
    engine::Transform* t = GetNode()->GetTransform();
    Vector2 screen;
    const bool held = MinigameCamera::HeldPointer(screen);
    engine::Camera* cam = MinigameCamera::Resolve(MainCamera);
    if (held && !wasHeld_) {
        TakeRest();
        SetBoneOverride(true);
    }
    if (held && cam) {
        engine::Transform* parent = t->GetParent();
        const Vector3 rest = (parent ? parent->GetPosition() : Vector3::Zero()) + OrgPosOffset;
        Vector3 a = cam->WorldToScreenPoint(rest);
        Vector2 d(screen.x - a.x, screen.y - a.y);
        if (FollowingType == BoneFollowType::Position) {
            Vector2 size = EyeStep::ScreenSize();
            t->SetPosition(rest + EyeStep::Offset(d, DistanceMax, 1, static_cast<int>(size.x), static_cast<int>(size.y)));
        } else if (d.Magnitude() > 0) {
            t->SetEulerAngles(Vector3(0, 0, std::atan2(-d.x, d.y) * 57.29577951308232f));
        }
    } else if (wasHeld_) {
        if (FollowingType == BoneFollowType::Rotate)
            engine::TransformTweens::Rotate(t, engine::Quaternion::Identity(), 0.2f, engine::TweenSpace::Local);
        else
            t->SetLocalPosition(LocalOrgPos);
        ReturnBone();
    }
    wasHeld_ = held;
}

void Following::Reflect(engine::TypeBuilder<Following>& t) {
    using F = Following;
    t.Base<engine::Component>()
        .Field("DistanceMax", &F::DistanceMax, "largest offset from the rest place")
        .Field("Degree", &F::Degree, "sensitivity")
        .Field("MainCamera", &F::MainCamera, "camera (else the scene or main camera)")
        .Field("FollowActived", &F::FollowActived, "looking is on")
        .Field("FollowingType", &F::FollowingType, "Position 0, Rotate 1")
        .Field("RotateRange", &F::RotateRange, "informational")
        .Field("followTarget", &F::followTarget, "what it looks at")
        .Field("SkelBone", &F::SkelBone, "bone node component on the same node")
        .Field("LocalOrgPos", &F::LocalOrgPos, "local rest position", false)
        .Field("OrgPosOffset", &F::OrgPosOffset, "rest offset from the parent", false)
        .Method("SetTargetObj", &F::SetTargetObj)
        .Method("SetFollowActive", &F::SetFollowActive)
        .Method("EyeFollowObj", &F::EyeFollowObj);
}

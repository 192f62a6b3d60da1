/*
 * Shifts or turns an eye toward a target or the held finger, measuring from a rest place that
 * moves along with the parent. Before the eye moves, the bone component is switched to override;
 * afterwards a short countdown in OnTick hands it back. A target takes precedence over the finger,
 * and wasHeld_ carries the finger state from frame to frame so that press and release can be told
 * apart.
 */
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

// Stores the rest place twice: the local position to snap back to, and the world offset from the
// parent for Rest(). With the parent at x 2 and the eye at 2.5 the offset is 0.5; once the parent
// is at 4, the rest place is 4.5.
void Following::TakeRest() {
    engine::Transform* t = GetNode()->GetTransform();
    LocalOrgPos = t->GetLocalPosition();
    engine::Transform* parent = t->GetParent();
    OrgPosOffset = parent ? t->GetPosition() - parent->GetPosition() : Vector3::Zero();
}

// Sets the bone's "mode" by reflection, 1 for override and 0 for following, so this code needs no
// bone type. Without a bone or such a field it does nothing.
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
    // Only the first target places the eye at once; a change from one target to another shows on
    // the next tick.
    if (obj && first) EyeFollowObj();
}

void Following::SetFollowActive(bool active) {
    FollowActived = active;
    if (!active) ReturnBone();
}

Vector3 Following::Rest() const {
    engine::Transform* parent = GetNode()->GetTransform()->GetParent();
    return (parent ? parent->GetPosition() : Vector3::Zero()) + OrgPosOffset;
}

void Following::EyeFollowObj() {
    engine::Camera* cam = MinigameCamera::Resolve(MainCamera);
    engine::Transform* t = GetNode()->GetTransform();
    if (!cam || !followTarget) return;
    // The target is projected to the screen because Place takes a screen point, just as it does
    // for the finger.
    const Vector3 b = cam->WorldToScreenPoint(followTarget->GetPosition());
    t->SetPosition(EyeStep::Place(*cam, Rest(), Vector2(b.x, b.y), DistanceMax, Degree));
}

void Following::OnTick() {
    // ReturnBone sets 2, so the ticks see 2, 1 and 0, and the third one acts and leaves -1, which
    // means idle. This stands before the FollowActived test because switching following off starts
    // the countdown too.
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
        // Taken before the eye is moved, so each press measures from where the eye is at that
        // moment.
        TakeRest();
        SetBoneOverride(true);
    }
    if (held && cam) {
        // The finger is followed with a fixed 1; Degree applies to targets only.
        if (FollowingType == BoneFollowType::Position)
            t->SetPosition(EyeStep::Place(*cam, Rest(), screen, DistanceMax, 1));
        else
            EyeStep::TurnUpToward(t, EyeStep::FromRest(*cam, Rest(), screen));
    } else if (wasHeld_) {
        // A turned eye eases back to no local rotation, so that must be its rest pose; a shifted
        // one jumps to the local place stored at the press.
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

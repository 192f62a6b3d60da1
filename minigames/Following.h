#pragma once
// An eye on a skeletal bone: like FollowingBhv but placed relative to its parent, and it takes
// the bone out of the animation (override mode) while it looks, handing it back afterwards.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "minigames/FollowingBhv.h"

namespace engine {
class Transform;
}

class Following : public engine::Component {
    SPROUT_OBJECT(Following, engine::Component)
public:
    float DistanceMax = 0.1f;
    float Degree = 1;
    engine::Ref<engine::Component> MainCamera;
    bool FollowActived = true;
    BoneFollowType FollowingType = BoneFollowType::Position;
    engine::Vector2 RotateRange;
    engine::Ref<engine::Transform> followTarget;
    engine::Ref<engine::Component> SkelBone;
    engine::Vector3 LocalOrgPos;
    engine::Vector3 OrgPosOffset;

    void SetTargetObj(engine::Transform* obj);
    void SetFollowActive(bool active);
    void EyeFollowObj();
    static void Reflect(engine::TypeBuilder<Following>& t);

protected:
    void OnCreate() override;
    void OnTick() override;

private:
    void TakeRest();
    // The rest place: the parent position + OrgPosOffset.
    engine::Vector3 Rest() const;
    void SetBoneOverride(bool overrideMode);
    void ReturnBone() { returnIn_ = 2; }
    bool wasHeld_ = false;
    int returnIn_ = -1;
};

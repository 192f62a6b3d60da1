#pragma once
// An eye that looks at a target, or while the finger is held at the finger: it moves within
// DistanceMax of its rest place (Position) or turns its up axis toward the finger (Rotate).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

enum class BoneFollowType : int { Position = 0, Rotate = 1 };

class FollowingBhv : public engine::Component {
    SPROUT_OBJECT(FollowingBhv, engine::Component)
public:
    float DistanceMax = 0.1f;
    float Degree = 1;
    engine::Ref<engine::Component> MainCamera;
    bool FollowActived = true;
    BoneFollowType FollowingType = BoneFollowType::Position;
    engine::Vector2 RotateRange;
    engine::Ref<engine::Transform> followTarget;
    engine::Vector3 OrgPos;

    void SetTargetObj(engine::Transform* obj);
    void SetFollowActive(bool active) { FollowActived = active; }
    void EyeFollowObj();
    static void Reflect(engine::TypeBuilder<FollowingBhv>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    bool wasHeld_ = false;
};

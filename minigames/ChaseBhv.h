#pragma once
// A homing chaser: flies to its target with an initial kick that fades over 2 s, turns toward
// its course at a limited rate, and becomes a child of the target once within 0.2.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class ChaseBhv : public engine::Component {
    SPROUT_OBJECT(ChaseBhv, engine::Component)
public:
    engine::Ref<engine::Transform> MyTransform;
    engine::Ref<engine::Transform> Target;
    engine::Vector3 CurSpeed;
    float Speed = 2;
    engine::Vector3 Acc;
    float RotSpeed = 120;
    bool NeedAttachAfterReach = true;

    void SetInitSpeed(const engine::Vector3& speed);
    void SetTarget(engine::Transform* trans) { Target = trans; }
    void LookAt();
    static void Reflect(engine::TypeBuilder<ChaseBhv>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    double accStopAt_ = -1;
};

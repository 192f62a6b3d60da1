#pragma once
// Moves a kinematic 2D body on every physics step: rotation += RotateSpeed dt, Speed += Acc dt,
// then a kinematic move by (Speed + Acc dt) dt (the acceleration enters twice, as content
// expects). The movement runs whether or not IsActive is set.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody2D;
}

class Rigid2dObj : public engine::Component {
    SPROUT_OBJECT(Rigid2dObj, engine::Component)
public:
    engine::Vector2 Speed;     // units per second
    float RotateSpeed = 0;     // degrees per second
    engine::Vector2 Acc;       // units per second squared
    engine::Ref<engine::Rigidbody2D> Rigidbody2D;
    bool IsActive = false;

    void SetSpeed(const engine::Vector3& speed, float rotateSpeed);
    void SetAcc(const engine::Vector2& acc) { Acc = acc; }
    void SetLifeTime(float time);

    static void Reflect(engine::TypeBuilder<Rigid2dObj>& t);

protected:
    void OnStart() override;
    void OnFixedTick() override;
    void OnTick() override;

private:
    double destroyAt_ = -1;
};

#pragma once
// Moves its node toward the held finger along the axes ControlDir allows, inside the view.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

class RollMoveCtrol : public engine::Component {
    SPROUT_OBJECT(RollMoveCtrol, engine::Component)
public:
    engine::Ref<engine::Component> SCamera;
    float SpeedConst = 2;
    engine::Vector3 ControlDir{0, 1, 0};
    engine::Vector3 ControlPos;
    engine::Vector3 TargetPos;
    engine::Vector3 Speed;
    engine::Vector2 RangeY;
    engine::Vector3 Movement;
    engine::Ref<engine::Component> RigidBody;

    engine::Camera* GetCamera();
    static void Reflect(engine::TypeBuilder<RollMoveCtrol>& t);

protected:
    void OnTick() override;
};

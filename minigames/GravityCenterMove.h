#pragma once
// Steering by finger side and device tilt: while a finger is held, "GravityMove" carries 1 (the
// finger right of the world origin) or -1 every frame; otherwise it carries the tilt's x when
// the device leans more than 0.15 either way (the arrow keys lean it on the desktop).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

class GravityCenterMove : public engine::Component {
    SPROUT_OBJECT(GravityCenterMove, engine::Component)
public:
    float m_timer = 0;
    engine::Ref<engine::Camera> localCamera;
    bool isGravity = true;

    static constexpr float kTiltDeadZone = 0.15f;
    static void Reflect(engine::TypeBuilder<GravityCenterMove>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    bool warnedCamera_ = false;
};

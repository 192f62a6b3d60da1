#pragma once
// Registers the camera on its node as the run environment's scene camera when created (the
// camera the drawing and tracing mechanics map positions with).
#include "engine/core/Component.h"

class SceneCamera : public engine::Component {
    SPROUT_OBJECT(SceneCamera, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<SceneCamera>& t);

protected:
    void OnCreate() override;
};

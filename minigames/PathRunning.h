#pragma once
// Sends a node along the spline path under this node's child "Path" and relays the mover's
// way-point events.
#include "boot/ActionEx.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "minigames/SplinePath.h"

namespace engine {
class Transform;
}

class PathRunning : public engine::Component {
    SPROUT_OBJECT(PathRunning, engine::Component)
public:
    engine::Ref<SplinePath> pathManager;

    void SetMoveTarget(engine::Transform* target, float speed, ActionEx ua);
    static float SplineChangeSpeed(engine::Transform* trans, float speed);
    static void SplinePause(engine::Transform* trans, float pausetime);
    static void SplineResume(engine::Transform* trans);

    static void Reflect(engine::TypeBuilder<PathRunning>& t);
};

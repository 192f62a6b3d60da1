#pragma once
// Turns its node every frame to look at `target` (nudged along `EndLookDir`).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class SnakeHead : public engine::Component {
    SPROUT_OBJECT(SnakeHead, engine::Component)
public:
    engine::Ref<engine::Transform> target;
    engine::Vector3 EndLookDir{-1, 0, 0};
    static void Reflect(engine::TypeBuilder<SnakeHead>& t);

protected:
    void OnTick() override;
};

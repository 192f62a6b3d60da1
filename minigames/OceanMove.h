#pragma once
// Scrolls a row of background parts (the node's children) to the left and moves the part that
// leaves on the left behind the last one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class OceanMove : public engine::Component {
    SPROUT_OBJECT(OceanMove, engine::Component)
public:
    float speed = 1;
    bool isMove = true;
    float offset = 3.3f;
    float endValue = -17;
    std::vector<engine::Ref<engine::Transform>> parts;

    static void Reflect(engine::TypeBuilder<OceanMove>& t);

protected:
    void OnStart() override;
    void OnTick() override;
};

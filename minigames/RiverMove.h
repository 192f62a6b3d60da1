#pragma once
// Scrolls a row of river pieces left and puts the row back when it has travelled one piece.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class RiverMove : public engine::Component {
    SPROUT_OBJECT(RiverMove, engine::Component)
public:
    bool Go = true;
    std::vector<engine::Ref<engine::Transform>> rivers;
    float length = 11.4f;
    float speed = 1;
    float leftMax = 0;

    void Change(int index);
    static void Reflect(engine::TypeBuilder<RiverMove>& t);

protected:
    void OnStart() override;
    void OnTick() override;
};

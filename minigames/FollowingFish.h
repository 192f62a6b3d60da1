#pragma once
// Keeps its node DisFromFont away from a leader, on the line from the leader through itself.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class FollowingFish : public engine::Component {
    SPROUT_OBJECT(FollowingFish, engine::Component)
public:
    engine::Ref<engine::Transform> Font;
    float DisFromFont = 10;
    static void Reflect(engine::TypeBuilder<FollowingFish>& t);

protected:
    void OnTick() override;
};

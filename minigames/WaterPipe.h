#pragma once
// A hose of linked nodes between startTrans and endTrans: the nodes in between glide (FollowNode)
// to evenly spread points on the straight line whenever the start has moved by 0.1 or more.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class FollowNode;

class WaterPipe : public engine::Component {
    SPROUT_OBJECT(WaterPipe, engine::Component)
public:
    static constexpr float kMinMove = 0.1f;

    std::vector<engine::Ref<FollowNode>> followObj;
    engine::Ref<engine::Transform> startTrans;
    engine::Ref<engine::Transform> endTrans;
    bool ActiveMove = false;
    engine::Vector3 UpdatedPos;

    static void Reflect(engine::TypeBuilder<WaterPipe>& t);

protected:
    void OnStart() override;
    void OnTick() override;
};

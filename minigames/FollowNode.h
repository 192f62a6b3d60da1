#pragma once
// Glides its node to a position, slowing down on the way, and ends exactly on it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class FollowNode : public engine::Component {
    SPROUT_OBJECT(FollowNode, engine::Component)
public:
    engine::Vector3 TargetPos;
    bool ActiveFollow = false;
    bool IsReached = false;
    float MinDisCheck = 0.01f;
    float m_speed = 2;
    float accleration = -2;

    void SetTarget(const engine::Vector3& vpos);
    static void Reflect(engine::TypeBuilder<FollowNode>& t);

protected:
    void OnTick() override;
};

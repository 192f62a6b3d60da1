/*
 * Moves the node toward TargetPos with a speed that falls each frame, then snaps onto the target
 * and stops. SetTarget arms a glide, and IsReached ends it while ActiveFollow stays true.
 */
#include "minigames/FollowNode.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

using engine::Vector3;

void FollowNode::SetTarget(const Vector3& vpos) {
    TargetPos = vpos;
    ActiveFollow = true;
    IsReached = false;
    accleration = -2;
    // Starting at distance + 2 with a deceleration of 2 gets it there in under a second: from 3
    // units away it starts at 5 and needs about 0.7 s.
    m_speed = Vector3::Distance(GetNode()->GetTransform()->GetPosition(), vpos) + 2;
}

void FollowNode::OnTick() {
    if (!ActiveFollow || IsReached) return;
    const float dt = engine::Time::deltaTime();
    engine::Transform* t = GetNode()->GetTransform();
    m_speed += accleration * dt;
    // The deceleration never turns it back: it keeps a crawl until it arrives.
    const float step = std::max(m_speed, 0.05f) * dt;
    t->SetPosition(Vector3::MoveTowards(t->GetPosition(), TargetPos, step));
    // The test is strict, so MinDisCheck must be above 0 for the glide to finish.
    if (Vector3::Distance(t->GetPosition(), TargetPos) < MinDisCheck) {
        t->SetPosition(TargetPos);
        IsReached = true;
    }
}

void FollowNode::Reflect(engine::TypeBuilder<FollowNode>& t) {
    using F = FollowNode;
    t.Base<engine::Component>()
        .Field("TargetPos", &F::TargetPos, "where it glides to")
        .Field("ActiveFollow", &F::ActiveFollow, "")
        .Field("IsReached", &F::IsReached, "", false)
        .Field("MinDisCheck", &F::MinDisCheck, "arrival distance")
        .Field("m_speed", &F::m_speed, "", false)
        .Field("accleration", &F::accleration, "", false)
        .Method("SetTarget", &F::SetTarget);
}

/*
 * OnStart collects the nodes between the two ends by walking up the parents, and OnTick hands each
 * one a target on the line from start to end. The order of followObj, nearest the start first,
 * decides which point a link gets.
 */
#include "minigames/WaterPipe.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "minigames/FollowNode.h"

void WaterPipe::OnStart() {
    followObj.clear();
    if (!startTrans || !endTrans) return;
    std::vector<engine::Transform*> chain;
    engine::Transform* t = startTrans->GetParent();
    // Both ends stay out of the chain. Running past the root leaves t null, which means the end is
    // not an ancestor of the start.
    while (t && t != endTrans.Get()) {
        chain.push_back(t);
        t = t->GetParent();
    }
    if (!t) {
        engine::Log::Error("WaterPipe: " + endTrans->GetNode()->GetName() + " is not above " +
                           startTrans->GetNode()->GetName() + "; the hose has no links");
        return;
    }
    for (engine::Transform* link : chain) {
        // An existing FollowNode is reused, so a node does not get a second one.
        FollowNode* f = link->GetNode()->GetComponent<FollowNode>();
        followObj.emplace_back(f ? f : link->GetNode()->AddComponent<FollowNode>());
    }
    UpdatedPos = startTrans->GetPosition();
}

void WaterPipe::OnTick() {
    if (!ActiveMove || !startTrans || !endTrans) return;
    startTrans->SetPosition(GetNode()->GetTransform()->GetPosition());
    const engine::Vector3 start = startTrans->GetPosition();
    // Distance is measured from the last update, not the last frame, so slow movement adds up:
    // three steps of 0.04 in one direction make 0.12 and pass.
    if (engine::Vector3::Distance(start, UpdatedPos) < kMinMove) return;
    UpdatedPos = start;
    const int n = static_cast<int>(followObj.size());
    // n links leave n + 1 gaps: from x = 0 to x = 4 with three links the step is 1 and the targets
    // are 1, 2 and 3. With no links the divisor is still 1.
    const engine::Vector3 step = (endTrans->GetPosition() - start) * (1.0f / static_cast<float>(n + 1));
    for (int k = 1; k <= n; ++k)
        if (FollowNode* f = followObj[k - 1].Get()) f->SetTarget(start + step * static_cast<float>(k));
}

void WaterPipe::Reflect(engine::TypeBuilder<WaterPipe>& t) {
    using W = WaterPipe;
    t.Base<engine::Component>()
        .Field("followObj", &W::followObj, "the links between the ends", false)
        .Field("startTrans", &W::startTrans, "the shower end")
        .Field("endTrans", &W::endTrans, "the tap end")
        .Field("ActiveMove", &W::ActiveMove, "the hose follows")
        .Field("UpdatedPos", &W::UpdatedPos, "start position at the last update", false);
}

/*
 * Makes followers walk along the trail of a head. PushWayPoint feeds the head's positions into
 * Wps, HandOut gives each follower one of them through SetTarget, and the follower's own OnTick
 * walks there. Head and followers are the same class, told apart by IsHead and IsFollow, which
 * AddChild sets on the follower.
 */
#include "minigames/QueueMove.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

using engine::Vector3;

void QueueMove::PushWayPoint(const Vector3& p) {
    // Points closer than 0.02 to the last one are dropped, so a head standing still does not use
    // up the trail. hasLast_ lets the first point through wherever it lies.
    if (hasLast_ && Vector3::Distance(p, lastSetPos) < 0.02f) return;
    hasLast_ = true;
    lastSetPos = p;
    Wps.push_back(p);
    // Two followers keep four points, say A, B, C, D from oldest to newest. HandOut then gives B
    // to the first follower and C to the second, while D is the head's own latest point. Before
    // there is a follower one point is enough.
    const size_t keep = everHadFollower_ ? Children.size() + 2 : 1;
    while (Wps.size() > keep) Wps.pop_front();
    HandOut();
}

void QueueMove::HandOut() {
    for (size_t i = 0; i < Children.size(); ++i) {
        engine::Node* n = Children[i].Get();
        // A dead follower still holds its slot, and one for which the trail is too short keeps its
        // old target.
        if (!n || i + 1 >= Wps.size()) continue;
        if (auto* q = n->GetComponent<QueueMove>()) q->SetTarget(Wps[i + 1]);
    }
}

void QueueMove::AddChild(engine::Node* node) {
    if (!node) return;
    Children.emplace_back(node);
    everHadFollower_ = true;
    if (auto* q = node->GetComponent<QueueMove>()) {
        q->IsHead = false;
        q->IsFollow = true;
    }
    HandOut();
}

// Dead references are cleared out along with the node. The removed follower keeps its flags and
// target, so it still walks to its last point.
void QueueMove::RemoveChild(engine::Node* node) {
    std::erase_if(Children, [&](const engine::Ref<engine::Node>& c) { return c.Get() == node || !c; });
    HandOut();
}

void QueueMove::SetTarget(const Vector3& target) {
    Target = target;
    if (StartMoveFun) StartMoveFun(engine::Value(target));
}

void QueueMove::OnTick() {
    if (IsHead || !IsFollow) return;
    engine::Transform* t = GetNode()->GetTransform();
    Vector3 pos = t->GetPosition();
    // The snap distance is a twentieth of a second of travel, 0.05 units at Speed 1. EndMoveFun
    // runs on each tick spent at the point, not just on arrival.
    if (Vector3::Distance(pos, Target) < Speed / 20) {
        t->SetPosition(Target);
        if (EndMoveFun) EndMoveFun(engine::Value(Target));
        return;
    }
    t->SetPosition(Vector3::MoveTowards(pos, Target, Speed * engine::Time::deltaTime()));
}

void QueueMove::Reflect(engine::TypeBuilder<QueueMove>& t) {
    using Q = QueueMove;
    t.Base<engine::Component>()
        .Field("IsHead", &Q::IsHead, "this is the chain's head")
        .Field("Speed", &Q::Speed, "units per second of a follower")
        .Field("IsFollow", &Q::IsFollow, "a follower moves")
        .Field("Children", &Q::Children, "followers, in the order they were added")
        .Field("Target", &Q::Target, "a follower's point", false)
        .Method("PushWayPoint", &Q::PushWayPoint)
        .Method("AddChild", &Q::AddChild)
        .Method("RemoveChild", &Q::RemoveChild)
        .Method("SetTarget", &Q::SetTarget)
        .Method("SetStartMoveFun", &Q::SetStartMoveFun)
        .Method("SetEndMoveFun", &Q::SetEndMoveFun)
        .Method("TrailSize", [](Q* q) { return static_cast<int>(q->Wps.size()); });
}

/*
 * Scrolls a background by moving the parent node while its children ride along, and recycles the
 * leftmost child to the right end. OnStart collects the children once, so ones added later take no
 * part. The parts list is kept in left-to-right order, which the recycling relies on, so the
 * children must start out in that order.
 */
#include "minigames/OceanMove.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

void OceanMove::OnStart() {
    parts.clear();
    engine::Transform* t = GetNode()->GetTransform();
    for (int i = 0; i < t->GetChildCount(); ++i) parts.emplace_back(t->GetChild(i));
    if (speed < 0) engine::Log::Error("OceanMove on '" + GetNode()->GetName() + "': a negative speed does not recycle parts");
}

void OceanMove::OnTick() {
    if (!isMove || parts.empty()) return;
    engine::Transform* t = GetNode()->GetTransform();
    const float step = speed * engine::Time::deltaTime();
    const engine::Vector3 right = t->Right();
    // The parent takes one step per part, so four parts at speed 1 scroll 4 units per second when
    // right.x is 1. Just the x component is used, which keeps a tilted node from drifting
    // vertically.
    for (size_t i = 0; i < parts.size(); ++i) t->SetPosition(t->GetPosition() + engine::Vector3(-right.x, 0, 0) * step);
    if (speed <= 0) return;
    engine::Transform* first = parts.front().Get();
    engine::Transform* last = parts.back().Get();
    // At most one part is recycled per tick. With the last part at x 3 and offset 3.3 the first
    // goes to 6.3, then moves to the back of the list so that the next part becomes the first.
    if (first && last && first != last && first->GetPosition().x < endValue) {
        first->SetPosition(last->GetPosition() + engine::Vector3(offset, 0, 0));
        parts.erase(parts.begin());
        parts.emplace_back(first);
    }
}

void OceanMove::Reflect(engine::TypeBuilder<OceanMove>& t) {
    t.Base<engine::Component>()
        .Field("speed", &OceanMove::speed, "units per second per part")
        .Field("isMove", &OceanMove::isMove, "scrolling is on")
        .Field("offset", &OceanMove::offset, "spacing of a recycled part behind the last")
        .Field("endValue", &OceanMove::endValue, "world x at which the first part is recycled")
        .Field("parts", &OceanMove::parts, "the children, in order", false);
}

/*
 * Compares the bounds of its own collider with those of the registered areas on each tick and
 * calls back for the ones that meet. SetTriggerArea fills the list and OnTick walks it. isActive
 * gates only the registration, so OnTick goes on testing areas already listed after it is cleared.
 */
#include "interaction/UpdateTrigger.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeBuilder.h"

namespace {
// Touching edges count as meeting: the spans 0 to 2 and 2 to 5 overlap because 2 <= 2.
bool UpdateTriggerBoundsMeet(const engine::Rect& a, const engine::Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}
}  // namespace

void UpdateTrigger::SetTriggerArea(engine::Node* trans, Callback act, bool once) {
    if (!isActive || !trans) return;
    // Erasing before adding keeps at most one entry per node.
    std::erase_if(triggerEvents, [&](const auto& e) { return e.first.Get() == trans; });
    if (act) triggerEvents.emplace_back(engine::Ref<engine::Node>(trans), std::make_shared<CallBackFun>(std::move(act), once));
}

void UpdateTrigger::OnTick() {
    if (triggerEvents.empty()) return;
    engine::Collider2D* own = GetNode()->GetComponent<engine::Collider2D>();
    if (!own || !own->HasShapes()) return;
    const engine::Rect mine = own->GetBounds();
    // A callback may destroy this component, so the loop checks self before it touches
    // triggerEvents again.
    engine::Ref<UpdateTrigger> self(this);
    for (size_t i = 0; self && i < triggerEvents.size(); ++i) {
        engine::Node* area = triggerEvents[i].first.Get();
        engine::Collider2D* c = area ? area->GetComponent<engine::Collider2D>() : nullptr;
        if (!c || !c->HasShapes() || !UpdateTriggerBoundsMeet(mine, c->GetBounds())) continue;
        // The copied pointer keeps the record alive while it runs, even if the callback erases or
        // replaces its own entry.
        CallBackFunPtr rec = triggerEvents[i].second;
        rec->Call();
    }
}

void UpdateTrigger::Reflect(engine::TypeBuilder<UpdateTrigger>& t) {
    t.Base<engine::Component>()
        .Field("SCamera", &UpdateTrigger::SCamera, "camera (else the scene camera, else the main camera)")
        .Field("isActive", &UpdateTrigger::isActive, "gates registration")
        .Method("SetTriggerArea",
                [](UpdateTrigger* u, engine::Transform* trans, Callback act, bool once) {
                    u->SetTriggerArea(trans ? trans->GetNode() : nullptr, std::move(act), once);
                },
                engine::Optional{1})
        .Method("SetActive", &UpdateTrigger::SetActive);
}

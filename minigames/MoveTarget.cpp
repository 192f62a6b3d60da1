/*
 * Shifts a node by the vector carried in each "EvtCtrMove" event, from the time the component is
 * enabled until it is disabled or destroyed. The component itself is the owner key for both
 * registering and unregistering, so the two must pass the same value.
 */
#include "minigames/MoveTarget.h"

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "services/EventMgr.h"
#include "services/EvtParam.h"

void MoveTarget::OnEnable() {
    // The handler goes through this reference and tests it, so an event that finds no component
    // does nothing.
    engine::Ref<MoveTarget> self(this);
    EventMgr::Instance()->Reg("EvtCtrMove", EventHandlerDelegate([self](EvtParam& p) {
        MoveTarget* m = self.Get();
        if (!m) return;
        // Events whose data is not a Vector3 are ignored. With d.x 2 a node at x 5 goes to 7, or
        // to 3 with reverse.
        const engine::Vector3* v = p.data.Get<engine::Vector3>();
        if (!v) return;
        engine::Vector3 d = *v;
        engine::Transform* t = m->GetNode()->GetTransform();
        t->SetPosition(m->reverse ? t->GetPosition() - d : t->GetPosition() + d);
    }), engine::Value(static_cast<engine::Object*>(this)));
}

void MoveTarget::OnDisable() {
    if (auto* bus = EventMgr::Peek()) bus->UnRegAll(engine::Value(static_cast<engine::Object*>(this)));
}

// Unregisters here too, so that destruction does not depend on a disable having come first.
void MoveTarget::OnDestroy() { OnDisable(); }

void MoveTarget::Reflect(engine::TypeBuilder<MoveTarget>& t) {
    t.Base<engine::Component>()
        .Field("reverse", &MoveTarget::reverse, "move against the event's vector")
        .Field("speed", &MoveTarget::speed, "informational");
}

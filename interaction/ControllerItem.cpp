/*
 * Switches a node on or off according to the current state of the nearest StateController on the
 * node or above it. On creation the item finds that controller, sizes its visibility list to the
 * number of states and applies the current one. Later changes take effect when ApplyState is
 * called again.
 */
#include "interaction/ControllerItem.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/reflect/TypeBuilder.h"
#include "interaction/StateController.h"

std::string ControllerItem::GetContrlName(int index) const {
    StateController* c = stateController.Get();
    return c ? c->GetControlName(index) : std::string();
}

// Existing entries keep their values: {false, true} with three states becomes {false, true, true},
// and with one state {false}. It has to run before ApplyState, which rejects a state that has no
// entry.
void ControllerItem::Init() {
    StateController* c = stateController.Get();
    if (!c || controlType != EControllerType::Visible) return;
    stateVisibles.resize(static_cast<size_t>(c->StateCount()), true);
}

void ControllerItem::ApplyState() {
    StateController* c = stateController.Get();
    if (!c || controlType != EControllerType::Visible) return;
    const int state = c->curState;
    // The negative test comes before the cast to size_t below, which would turn -1 into a huge
    // index.
    if (state < 0 || state >= static_cast<int>(stateVisibles.size())) {
        engine::Log::Error("ControllerItem '" + GetName() + "': state " + std::to_string(state) +
                           " is beyond its " + std::to_string(stateVisibles.size()) + " visibilities");
        return;
    }
    GetNode()->SetActive(stateVisibles[static_cast<size_t>(state)]);
}

void ControllerItem::OnCreate() {
    StateController* c = GetNode()->GetComponentInParent<StateController>();
    if (!c) return;
    stateController = engine::Ref<StateController>(c);
    Init();
    ApplyState();
}

// The controller may have been destroyed first, so it is reached through the Ref and skipped when
// gone.
void ControllerItem::OnDestroy() {
    if (StateController* c = stateController.Get()) c->RemoveControlItem(this);
}

void ControllerItem::Reflect(engine::TypeBuilder<ControllerItem>& t) {
    t.Base<engine::Component>()
        .Field("controlType", &ControllerItem::controlType, "what the state changes (only Visible has an effect)")
        .Field("stateController", &ControllerItem::stateController, "its controller", false)
        .Field("stateVisibles", &ControllerItem::stateVisibles, "shown in each state")
        .Method("GetContrlName", &ControllerItem::GetContrlName)
        .Method("Init", &ControllerItem::Init)
        .Method("ApplyState", &ControllerItem::ApplyState);
}

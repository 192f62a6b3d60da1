/*
 * Keeps a list of items in step with one current state index. On start each live item gets a
 * reference back to the controller, is initialised and applied; later ChangeState stores a new
 * index and applies the items again. A change by name is turned into an index and takes the same
 * path. The size of stateNames sets the range of valid indices.
 */
#include "interaction/StateController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "interaction/ControllerItem.h"

void StateController::ApplyAll() {
    // Items may remove themselves while applying (a hidden item is not destroyed, but be safe).
    auto items = controlItems;
    for (auto& r : items)
        if (ControllerItem* item = r.Get()) item->ApplyState();
}

void StateController::OnStart() {
    // The loop runs over a copy, so it stays valid if Init or ApplyState takes an item out of
    // controlItems.
    auto items = controlItems;
    for (auto& r : items)
        if (ControllerItem* item = r.Get()) {
            item->stateController = engine::Ref<StateController>(this);
            item->Init();
            item->ApplyState();
        }
    // A second pass, because during the loop above the later items had no controller and were not
    // yet initialised.
    ApplyAll();
}

void StateController::ChangeState(int index) {
    if (index < 0 || index >= StateCount()) {
        engine::Log::Error("控制器序号越界");
        return;
    }
    curState = index;
    ApplyAll();
}

void StateController::ChangeStateByName(const std::string& stateName) {
    // The first match wins: of two states with the same name only the earlier can be reached by
    // name.
    auto it = std::find(stateNames.begin(), stateNames.end(), stateName);
    if (it != stateNames.end()) ChangeState(static_cast<int>(it - stateNames.begin()));
}

void StateController::Refresh() {
    // With no states at all this still ends at 0, an index that has no name.
    if (curState >= StateCount() || curState < 0) curState = 0;
    auto items = controlItems;
    for (auto& r : items)
        if (ControllerItem* item = r.Get()) {
            item->Init();
            item->ApplyState();
        }
}

std::string StateController::GetControlName(int index) const {
    if (index < 0 || index >= StateCount()) {
        engine::Log::Error("没有找到对应的控制器id：" + std::to_string(index));
        return {};
    }
    return stateNames[static_cast<size_t>(index)];
}

void StateController::RemoveControlItem(ControllerItem* item) {
    // Passing null drops the entries whose Get() yields null.
    std::erase_if(controlItems, [&](const engine::Ref<ControllerItem>& r) { return r.Get() == item; });
}

void StateController::Reflect(engine::TypeBuilder<StateController>& t) {
    t.Base<engine::Component>()
        .Field("curState", &StateController::curState, "index of the current state")
        .Field("stateNames", &StateController::stateNames, "names of the states")
        .Field("controlItems", &StateController::controlItems, "the items, set in the scene")
        .Method("ChangeState", &StateController::ChangeState)
        .Method("ChangeStateByName", &StateController::ChangeStateByName)
        .Method("Refresh", &StateController::Refresh)
        .Method("GetControlName", &StateController::GetControlName)
        .Method("RemoveControlItem", &StateController::RemoveControlItem);
}

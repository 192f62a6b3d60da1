#pragma once
// A named set of states ("empty", "half", "full") and the items below it (ControllerItem) that
// are shown or hidden per state. Items are listed in controlItems by the scene.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ControllerItem;

class StateController : public engine::Component {
    SPROUT_OBJECT(StateController, engine::Component)
public:
    int curState = 0;
    std::vector<std::string> stateNames;
    std::vector<engine::Ref<ControllerItem>> controlItems;

    // An index outside the states logs "控制器序号越界" and changes nothing.
    void ChangeState(int index);
    // An unknown name does nothing.
    void ChangeStateByName(const std::string& stateName);
    // curState beyond the states becomes 0; then every item is initialised again.
    void Refresh();
    // Beyond the states: the error "没有找到对应的控制器id：" + index, and "".
    std::string GetControlName(int index) const;
    void RemoveControlItem(ControllerItem* item);
    int StateCount() const { return static_cast<int>(stateNames.size()); }

    static void Reflect(engine::TypeBuilder<StateController>& t);

protected:
    void OnStart() override;

private:
    void ApplyAll();
};

#pragma once
// One item of a StateController: a node shown or hidden per state (kind Visible; the kinds
// Color, Scale, Position and Sprite have no effect). stateVisibles holds one entry per state and
// is trimmed or extended (with true) to the controller's number of states.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class StateController;

enum class EControllerType : int { Visible = 0, Color = 1, Scale = 2, Position = 3, Sprite = 4 };

class ControllerItem : public engine::Component {
    SPROUT_OBJECT(ControllerItem, engine::Component)
public:
    EControllerType controlType = EControllerType::Visible;
    engine::Ref<StateController> stateController;
    std::vector<bool> stateVisibles;

    // The controller's state name, or "" without a controller.
    std::string GetContrlName(int index) const;
    void Init();
    // Shows the node when stateVisibles[curState] is true; an index outside the list is an
    // error line and changes nothing.
    void ApplyState();

    static void Reflect(engine::TypeBuilder<ControllerItem>& t);

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

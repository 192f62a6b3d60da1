#pragma once
// The drag-and-drop items as option targets of LuaCall.SetOptEnable / SetOptEvent: a node
// with a Controller is switched and subscribed through it; SetOptEnable also reaches a DragBhv.
#include "script/LuaCallOptTargets.h"

class ControllerOptTargets : public LuaCallOptTargets {
public:
    bool SetOptEnable(engine::Transform* trans, bool enable) override;
    bool SetOptEvent(engine::Transform* trans, const std::string& opt, ActionEx act, bool once) override;

    // Installs the one instance into LuaCall.
    static void Install();
};

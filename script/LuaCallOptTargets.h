#pragma once
// Option targets that upper layers own: the drag-and-drop items of the interaction layer take
// LuaCall.SetOptEnable and LuaCall.SetOptEvent for the nodes that carry them, before the button
// form of this layer is tried. The interaction layer installs its targets at registration.
#include <string>

#include "boot/ActionEx.h"

namespace engine {
class Transform;
}

class LuaCallOptTargets {
public:
    virtual ~LuaCallOptTargets() = default;
    // Each returns true when the node has a target of this kind and the call was handled.
    virtual bool SetOptEnable(engine::Transform* trans, bool enable) = 0;
    // `act` already reports the use (SendBtnEvent) after calling the script's callback; it is
    // empty when the script gave none.
    virtual bool SetOptEvent(engine::Transform* trans, const std::string& opt, ActionEx act, bool once) = 0;

    static void Install(LuaCallOptTargets* targets);
    static LuaCallOptTargets* Installed();
};

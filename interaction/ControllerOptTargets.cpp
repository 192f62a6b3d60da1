/*
 * Routes option calls made on a transform to the drag component on its node, and returns false
 * when there is none to take them.
 */
#include "interaction/ControllerOptTargets.h"

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "interaction/Controller.h"
#include "interaction/DragBhv.h"

// Controller is asked first, so on a node that carries both components the DragBhv is left
// unswitched.
bool ControllerOptTargets::SetOptEnable(engine::Transform* trans, bool enable) {
    if (!trans) return false;
    if (auto* c = trans->GetNode()->GetComponent<Controller>()) {
        c->SetActive(enable);
        return true;
    }
    if (auto* d = trans->GetNode()->GetComponent<DragBhv>()) {
        d->SetActive(enable);
        return true;
    }
    return false;
}

bool ControllerOptTargets::SetOptEvent(engine::Transform* trans, const std::string& opt, ActionEx act, bool once) {
    auto* c = trans ? trans->GetNode()->GetComponent<Controller>() : nullptr;
    if (!c) return false;
    c->SetOptEvent(opt, std::move(act), once);
    return true;
}

void ControllerOptTargets::Install() {
    // Static because its address is handed over and used after this call returns.
    static ControllerOptTargets targets;
    LuaCallOptTargets::Install(&targets);
}

/*
 * Ends the held routine by running its stop action, at most once per stored action.
 */
#include "boot/util/CoroutineController.h"

#include "engine/core/Component.h"
#include "engine/reflect/TypeRegistry.h"

void CoroutineController::StopAliveCor() {
    auto stop = std::move(aliveCor);
    // Cleared before the action runs, so an action that calls back into this method finds nothing
    // to stop.
    aliveCor = nullptr;
    if (stop) stop();
}

void CoroutineController::Reflect(engine::TypeBuilder<CoroutineController>& t) {
    t.Base<engine::Component>().Method("StartAliveCor", &CoroutineController::StartAliveCor).Method("StopAliveCor", &CoroutineController::StopAliveCor);
}

/*
 * Ends the hook's outward travel by clearing isForward on the controller; isMoving stays set, so
 * the controller's next ticks carry the hook back.
 */
#include "minigames/CatchHook.h"

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeBuilder.h"
#include "minigames/CatchCartController.h"

// A preset controller wins, then one on the node or its parents, then the first found under the
// scene roots.
void CatchHook::OnStart() {
    if (controller) return;
    if ((controller = GetNode()->GetComponentInParent<CatchCartController>())) return;
    engine::World::Get().Scenes().ForEachRoot([this](engine::Node* root) {
        if (!controller) controller = root->GetComponentInChildren<CatchCartController>(true);
    });
}

void CatchHook::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other && controller && other->GetNode()->CompareTag("SceneObj")) controller->isForward = false;
}

void CatchHook::Reflect(engine::TypeBuilder<CatchHook>& t) {
    t.Base<engine::Component>().Field("controller", &CatchHook::controller, "the hook's controller (found in the scene)", false);
}

/*
 * Gives the first matching camera child its screen fitting component, created through the type
 * registry so that no header of it is needed.
 */
#include "script/FitScreenHook.h"

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"

void AddFitScreenTo(engine::Node* node) {
    if (!node) return;
    engine::Transform* t = node->GetTransform();
    for (int i = 0; i < t->GetChildCount(); ++i) {
        engine::Node* child = t->GetChild(i)->GetNode();
        if (child->GetName() != "SCamera_FGO" || !child->GetComponent<engine::Camera>()) continue;
        // Already fitted; repeated calls must not add a second one.
        if (child->GetComponent("FitScreen")) return;
        if (const engine::TypeInfo* type = engine::TypeRegistry::Get().Find("FitScreen")) child->AddComponent(type);
        return;
    }
}

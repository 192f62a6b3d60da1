/*
 * Removes items on contact, skipping a node already waiting to be destroyed, such as one that
 * enters with a second collider.
 */
#include "minigames/CatchCollector.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeBuilder.h"

void CatchCollector::OnTriggerEnter2D(engine::Collider2D* other) {
    engine::Node* n = other ? other->GetNode() : nullptr;
    if (n && n->CompareTag("Catchable") && !n->IsDestroyPending()) engine::Object::Destroy(n);
}

void CatchCollector::Reflect(engine::TypeBuilder<CatchCollector>& t) { t.Base<engine::Component>(); }

/*
 * Tells whether a node is still in use by checking its pending destruction and then walking up its
 * ancestors in search of the pool manager's node.
 */
#include "interaction/InteractionGuards.h"

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "services/ObjectPoolManager.h"

bool InteractionGuards::IsLiveOutsidePool(const engine::Node* node) {
    if (!node || node->IsDestroyPending()) return false;
    // Without a pool manager the walk is skipped and the node counts as live.
    if (ObjectPoolManager* pools = ObjectPoolManager::Peek())
        for (const engine::Node* up = node->GetParent(); up; up = up->GetParent())
            if (up == pools->GetNode()) return false;
    return true;
}

bool InteractionGuards::IsLiveOutsidePool(const engine::Component* c) {
    return c && IsLiveOutsidePool(c->GetNode());
}

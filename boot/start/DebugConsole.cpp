/*
 * Searches one level deep; the first child with the name wins, and a null node gives nullptr.
 */
#include "boot/start/DebugConsole.h"

#include "engine/core/Node.h"

engine::Transform* DebugConsole::FindIn(engine::Node* node) {
    if (!node) return nullptr;
    for (auto& child : node->Children())
        if (child->GetName() == kNodeName) return child->GetTransform();
    return nullptr;
}

#pragma once
// Checks that delayed work of the interaction components makes before it touches its item.
namespace engine {
class Component;
class Node;
}  // namespace engine

class InteractionGuards {
public:
    // True when the node exists, is not being destroyed and does not rest in an object pool
    // (resting instances are inactive children of the pool manager's node).
    static bool IsLiveOutsidePool(const engine::Node* node);
    static bool IsLiveOutsidePool(const engine::Component* c);
};

#pragma once
// Orders scene nodes by the sorting order of their canvas (0 for a node without one).
namespace engine {
class Node;
}

class CanvasSortId {
public:
    static int Of(const engine::Node* node);
    // True when a sorts before b.
    bool operator()(const engine::Node* a, const engine::Node* b) const { return Of(a) < Of(b); }
};

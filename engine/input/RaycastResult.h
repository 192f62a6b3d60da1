#pragma once
// One hit of a pointer hit test. Results of all raycasters are sorted front to back.
#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace engine {

class Raycaster;

struct RaycastResult {
    Ref<Node> node;
    Raycaster* module = nullptr;  // valid during the frame's dispatch
    float distance = 0;
    Vector2 screenPosition;
    Vector3 worldPosition;
    int sortingLayer = 0;  // sorting layer value (its position in the layer list)
    int sortingOrder = 0;
    int depth = 0;         // drawing position inside its module (higher is drawn later)
    int index = 0;         // order of arrival inside its module

    bool IsValid() const { return node.Get() != nullptr; }
};

}  // namespace engine

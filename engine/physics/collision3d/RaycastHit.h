#pragma once
// The nearest hit of a 3D ray cast; empty (no collider) when nothing was hit.
#include "engine/core/Math.h"

namespace engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Vector2 textureCoord;      // mesh colliders with texture coordinates; else (0, 0)
    int triangleIndex = -1;    // mesh colliders
    Vector3 barycentricCoordinate;
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine

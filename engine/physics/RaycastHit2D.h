#pragma once
// The result of a 2D ray cast: empty (no collider) when nothing was hit.
#include "engine/core/Math.h"

namespace engine {

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;  // distance / the cast's length (0 for an unlimited cast)
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine

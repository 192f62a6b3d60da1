#pragma once
// Pointer events over colliders (2D and 3D), for the mouse and for every touch:
//   OnMouseEnter / OnMouseExit   the pointer starts / stops being over the collider
//   OnMouseDown                  a pointer is pressed over the collider
//   OnMouseDrag                  every later frame while that pointer stays pressed
//   OnMouseUp                    that pointer is released (anywhere) or its touch is cancelled
//   OnMouseUpAsButton            it is released over the same collider (after OnMouseUp)
// A component implementing this interface receives them for colliders on its node; other
// components get the same names as messages with two arguments (pointer id, screen position).
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

struct ColliderPointer {
    int64_t pointerId = -1;  // -1 the mouse, else the finger id
    Vector2 screenPosition;  // pixels, origin bottom left
};

struct ColliderPointerHandler {
    virtual ~ColliderPointerHandler() = default;
    virtual void OnMouseEnter(const ColliderPointer& p) {}
    virtual void OnMouseExit(const ColliderPointer& p) {}
    virtual void OnMouseDown(const ColliderPointer& p) {}
    virtual void OnMouseDrag(const ColliderPointer& p) {}
    virtual void OnMouseUp(const ColliderPointer& p) {}
    virtual void OnMouseUpAsButton(const ColliderPointer& p) {}
};

}  // namespace engine

#pragma once
// A collider's shape placed in the world, and the overlap and ray tests between such shapes.
// Boxes are oriented boxes (rotation and scale of the node); spheres take the largest scale.
#include "engine/core/Math.h"
#include "engine/physics/collision3d/Bounds.h"

namespace engine {

struct Shape3D {
    enum Kind { Box, Sphere } kind = Box;
    Vector3 center;
    Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // unit axes of a box
    Vector3 half;      // half extents of a box
    float radius = 0;  // sphere

    Bounds WorldBounds() const;
    // Touching counts as overlapping.
    static bool Overlap(const Shape3D& a, const Shape3D& b);
    // Distance along the unit direction `dir` to the first surface hit from outside; false when
    // the ray misses, starts inside, or the hit lies beyond maxDistance.
    bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, float& distance, Vector3& normal) const;
};

}  // namespace engine

/*
 * Stores a box as center and half size, and derives the corners whenever a test or a merge needs
 * them.
 */
#pragma once
// An axis-aligned box in world space.
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.f; }
    // Corners (0, 0, 0) and (2, 4, 6) give center (1, 2, 3) and extents (1, 2, 3). Each component
    // of mn must not exceed that of mx, or the extents turn negative.
    static Bounds FromMinMax(const Vector3& mn, const Vector3& mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
    bool Intersects(const Bounds& o) const {
        Vector3 a = Min(), b = Max(), c = o.Min(), d = o.Max();
        // Boxes that only touch count as intersecting.
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    bool Contains(const Vector3& p) const {
        Vector3 a = Min(), b = Max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    // A default box is not empty but a point, so start from the first point instead of
    // encapsulating it.
    void Encapsulate(const Vector3& p) {
        Vector3 a = Min(), b = Max();
        a = {std::min(a.x, p.x), std::min(a.y, p.y), std::min(a.z, p.z)};
        b = {std::max(b.x, p.x), std::max(b.y, p.y), std::max(b.z, p.z)};
        *this = FromMinMax(a, b);
    }
};

}  // namespace engine

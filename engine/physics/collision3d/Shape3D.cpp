/*
 * Computes bounds, overlaps and ray hits for oriented boxes and spheres. Overlap chooses its test
 * by the two kinds: centre distance for two spheres, the nearest box point for a sphere and a box,
 * separating axes for two boxes. The box code takes plain dot products as lengths, so the axes
 * must be unit length and perpendicular to each other.
 */
#include "engine/physics/collision3d/Shape3D.h"

#include <cmath>

namespace engine {
namespace {

// Measures the point along the box's axes, clamps each coordinate to the half extent and rebuilds
// the position. With half extents of 1, local point (3, 0.5, 0) gives (1, 0.5, 0). A point inside
// maps to itself, so a sphere centred in the box overlaps it.
Vector3 ClosestOnBox(const Shape3D& box, const Vector3& p) {
    Vector3 d = p - box.center;
    Vector3 q = box.center;
    const float h[3] = {box.half.x, box.half.y, box.half.z};
    for (int i = 0; i < 3; ++i) {
        float dist = Clamp(Vector3::Dot(d, box.axis[i]), -h[i], h[i]);
        q += box.axis[i] * dist;
    }
    return q;
}

bool BoxBox(const Shape3D& a, const Shape3D& b) {
    // Separating axes: the 3 + 3 face normals and the 9 edge cross products.
    const float ha[3] = {a.half.x, a.half.y, a.half.z};
    const float hb[3] = {b.half.x, b.half.y, b.half.z};
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
            // For nearly parallel edges the cross product is almost zero; the small addition keeps
            // rounding from reporting a false gap there.
            absR[i][j] = std::fabs(r[i][j]) + 1e-6f;
        }
    Vector3 d = b.center - a.center;
    float t[3] = {Vector3::Dot(d, a.axis[0]), Vector3::Dot(d, a.axis[1]), Vector3::Dot(d, a.axis[2])};
    for (int i = 0; i < 3; ++i) {
        // Reach of box b along this axis of a. With ha 1 and rb 1, a centre offset of 2.5 leaves a
        // gap, which proves the boxes apart.
        float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        if (std::fabs(t[i]) > ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        float proj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(proj) > ra + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The cross product is not normalised, but its length scales both sides of the
            // comparison equally. Axes i and j are perpendicular to it and so add nothing to the
            // reach.
            float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            float proj = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(proj) > ra + rb) return false;
        }
    }
    return true;
}

}  // namespace

Bounds Shape3D::WorldBounds() const {
    if (kind == Sphere) return {center, {radius, radius, radius}};
    Vector3 e;
    // Absolute values add up the farthest corner per world axis: a box with half extents of 1
    // turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 along x.
    e.x = std::fabs(axis[0].x) * half.x + std::fabs(axis[1].x) * half.y + std::fabs(axis[2].x) * half.z;
    e.y = std::fabs(axis[0].y) * half.x + std::fabs(axis[1].y) * half.y + std::fabs(axis[2].y) * half.z;
    e.z = std::fabs(axis[0].z) * half.x + std::fabs(axis[1].z) * half.y + std::fabs(axis[2].z) * half.z;
    return {center, e};
}

bool Shape3D::Overlap(const Shape3D& a, const Shape3D& b) {
    if (a.kind == Sphere && b.kind == Sphere) {
        float r = a.radius + b.radius;
        return (a.center - b.center).SqrMagnitude() <= r * r;
    }
    if (a.kind == Sphere) return (ClosestOnBox(b, a.center) - a.center).SqrMagnitude() <= a.radius * a.radius;
    if (b.kind == Sphere) return (ClosestOnBox(a, b.center) - b.center).SqrMagnitude() <= b.radius * b.radius;
    return BoxBox(a, b);
}

bool Shape3D::Raycast(const Vector3& o, const Vector3& dir, float maxDistance, float& distance, Vector3& normal) const {
    if (kind == Sphere) {
        Vector3 m = o - center;
        float b = Vector3::Dot(m, dir);
        float c = m.SqrMagnitude() - radius * radius;
        if (c <= 0) return false;  // inside
        if (b > 0) return false;
        // Solves t² + 2bt + c = 0, which needs a unit direction. From 5 units before the centre of
        // a unit sphere, b is -5, c is 24 and disc is 1, so the entry is at t = 4.
        float disc = b * b - c;
        if (disc < 0) return false;
        float t = -b - std::sqrt(disc);
        if (t < 0 || t > maxDistance) return false;
        distance = t;
        normal = (o + dir * t - center).Normalized();
        return true;
    }
    // Starting from the ray's own range builds the distance limit into the slab test: each axis
    // narrows the interval, and an empty one is a miss.
    float tMin = 0, tMax = maxDistance;
    int hitAxis = -1;
    float hitSign = 1;
    Vector3 d = o - center;
    const float h[3] = {half.x, half.y, half.z};
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        float po = Vector3::Dot(d, axis[i]);
        float pd = Vector3::Dot(dir, axis[i]);
        if (std::fabs(po) > h[i]) inside = false;
        // A ray parallel to this pair of faces would divide by nearly zero; it can only hit if it
        // starts between them.
        if (std::fabs(pd) < 1e-9f) {
            if (std::fabs(po) > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - po) / pd, t2 = (h[i] - po) / pd;
        // Going along +axis, the ray enters through the -h face, whose normal points backwards;
        // the swap below covers the other heading.
        float sign = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        if (t1 > tMin) {
            tMin = t1;
            hitAxis = i;
            hitSign = sign;
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    if (inside || hitAxis < 0) return false;
    distance = tMin;
    normal = axis[hitAxis] * hitSign;
    return true;
}

}  // namespace engine

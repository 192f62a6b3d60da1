/*
 * Stores a sphere's radius and turns it, with the collider's centre, into the world-space shape
 * used for overlaps and ray casts.
 */
#include "engine/physics/collision3d/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void SphereCollider::SetRadius(float r) {
    // A negative radius is stored as positive; a non-finite one leaves the old value.
    if (std::isfinite(r)) radius_ = std::fabs(r);
}

Shape3D SphereCollider::WorldShape() const {
    Shape3D s;
    s.kind = Shape3D::Sphere;
    Transform* t = GetTransform();
    if (!t) return s;
    Vector3 sc = t->GetLossyScale();
    s.center = t->TransformPoint(GetCenter());
    // Absolute values keep mirrored nodes positive: radius 0.5 at scale (1, -3, 2) becomes 1.5.
    s.radius = radius_ * std::max({std::fabs(sc.x), std::fabs(sc.y), std::fabs(sc.z)});
    return s;
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.Base<Collider>().Property("radius", &SphereCollider::GetRadius, &SphereCollider::SetRadius, true);
}

}  // namespace engine

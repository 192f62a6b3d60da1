/*
 * Stores the box size and works out the oriented world box from the node's transform each time
 * WorldShape is called, so nothing has to be refreshed when the node moves.
 */
#include "engine/physics/collision3d/BoxCollider.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void BoxCollider::SetSize(const Vector3& s) {
    // One component that is not finite rejects the whole size and keeps the old one.
    if (std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z)) size_ = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

Shape3D BoxCollider::WorldShape() const {
    Shape3D s;
    s.kind = Shape3D::Box;
    Transform* t = GetTransform();
    if (!t) return s;
    Quaternion q = t->GetRotation();
    Vector3 scale = t->GetLossyScale();
    s.center = t->TransformPoint(GetCenter());
    s.axis[0] = q * Vector3{1, 0, 0};
    s.axis[1] = q * Vector3{0, 1, 0};
    s.axis[2] = q * Vector3{0, 0, 1};
    // The absolute value covers mirrored nodes: size 2 at scale -3 gives a half size of 3.
    s.half = {std::fabs(size_.x * scale.x) * 0.5f, std::fabs(size_.y * scale.y) * 0.5f, std::fabs(size_.z * scale.z) * 0.5f};
    return s;
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Base<Collider>().Property("size", &BoxCollider::GetSize, &BoxCollider::SetSize, true);
}

}  // namespace engine

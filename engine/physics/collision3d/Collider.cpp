/*
 * Ties a collider's enabled state to its place in CollisionWorld3D and answers ray casts against a
 * single collider. Raycast checks and normalizes the input, then RaycastCollider tests the shape
 * that WorldShape supplies; a subclass can override either step's geometry.
 */
#include "engine/physics/collision3d/Collider.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/physics/collision3d/CollisionWorld3D.h"
#include "engine/physics/collision3d/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

Collider::~Collider() { Unregister(); }

void Collider::OnEnable() {
    CollisionWorld3D::Get().Add(this);
    registered_ = true;
}
void Collider::OnDisable() { Unregister(); }
void Collider::OnDestroy() { Unregister(); }

void Collider::Unregister() {
    if (!registered_) return;
    // Cleared before Remove, because Remove can deliver exit reports at once, and a handler that
    // disables this collider must find it already unregistered.
    registered_ = false;
    CollisionWorld3D::Get().Remove(this);
}

void Collider::SetIsTrigger(bool t) {
    if (isTrigger_ == t) return;
    // Stored before the world is told, since TriggerChanged reads the new value.
    isTrigger_ = t;
    if (registered_) CollisionWorld3D::Get().TriggerChanged(this);
}

void Collider::SetCenter(const Vector3& c) {
    if (std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z)) center_ = c;
}

int Collider::GetLayer() const { return GetNode() ? GetNode()->GetLayer() : 0; }

Rigidbody* Collider::GetAttachedRigidbody() const { return GetNode() ? GetNode()->GetComponentInParent<Rigidbody>() : nullptr; }

Bounds Collider::GetBounds() const { return WorldShape().WorldBounds(); }

bool Collider::RaycastCollider(const Vector3& origin, const Vector3& dir, float maxDistance, RaycastHit& hit) const {
    float d;
    Vector3 n;
    if (!WorldShape().Raycast(origin, dir, maxDistance, d, n)) return false;
    // Resets the fields a plain shape has no value for, such as the triangle index, so nothing
    // remains from an earlier cast.
    hit = RaycastHit{};
    hit.collider = const_cast<Collider*>(this);
    hit.distance = d;
    hit.point = origin + dir * d;
    hit.normal = n;
    return true;
}

bool Collider::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit) const {
    // The limit is on the squared length, so directions shorter than about 1e-6 give no hit.
    if (!registered_ || direction.SqrMagnitude() < 1e-12f) return false;
    // Zero, negative, NaN and infinite distances all mean no limit.
    float limit = std::isfinite(maxDistance) && maxDistance > 0 ? maxDistance : INFINITY;
    return RaycastCollider(origin, direction.Normalized(), limit, hit);
}

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Base<Component>()
        .Property("isTrigger", &Collider::GetIsTrigger, &Collider::SetIsTrigger, true)
        .Property("center", &Collider::GetCenter, &Collider::SetCenter, true)
        .Property("attachedRigidbody", &Collider::GetAttachedRigidbody)
        .Property("layer", &Collider::GetLayer)
        .Property("boundsMin", [](Collider* c) { return c->GetBounds().Min(); })
        .Property("boundsMax", [](Collider* c) { return c->GetBounds().Max(); });
}

}  // namespace engine

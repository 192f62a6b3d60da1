/*
 * Moves a node's transform without simulating forces. Enabling the component adds it to the
 * collision world and disabling removes it. SetPosition and SetRotation write to the transform at
 * once, while MovePosition and MoveRotation only store a target that the next Step applies.
 */
#include "engine/physics/collision3d/Rigidbody.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/collision3d/CollisionWorld3D.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {
bool FiniteRigidbody(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}

void Rigidbody::OnEnable() { CollisionWorld3D::Get().Add(this); }
void Rigidbody::OnDisable() { CollisionWorld3D::Get().Remove(this); }

// A non-finite vector is ignored and the old velocity kept; a NaN here would spread into the
// position at the next step.
void Rigidbody::SetVelocity(const Vector3& v) {
    if (FiniteRigidbody(v)) velocity_ = v;
}
Vector3 Rigidbody::GetPosition() const { return GetTransform() ? GetTransform()->GetPosition() : Vector3{}; }
void Rigidbody::SetPosition(const Vector3& p) {
    if (FiniteRigidbody(p) && GetTransform()) GetTransform()->SetPosition(p);
}
Quaternion Rigidbody::GetRotation() const { return GetTransform() ? GetTransform()->GetRotation() : Quaternion{}; }
void Rigidbody::SetRotation(const Quaternion& q) {
    if (GetTransform()) GetTransform()->SetRotation(q.Normalized());
}
// Several calls before one step do not add up; the last target wins.
void Rigidbody::MovePosition(const Vector3& p) {
    if (!FiniteRigidbody(p)) return;
    moving_ = true;
    moveTarget_ = p;
}
void Rigidbody::MoveRotation(const Quaternion& q) {
    turning_ = true;
    turnTarget_ = q.Normalized();
}

void Rigidbody::Step(float dt) {
    Transform* t = GetTransform();
    if (!t) return;
    // A pending target replaces the velocity for this step. Otherwise velocity (2, 0, 0) with dt
    // 0.02 moves the node 0.04 along x.
    if (moving_) t->SetPosition(moveTarget_);
    else if (velocity_.SqrMagnitude() > 0) t->SetPosition(t->GetPosition() + velocity_ * dt);
    if (turning_) t->SetRotation(turnTarget_);
    // Targets are used once; left set, they would pin the node to the old pose on later steps.
    moving_ = turning_ = false;
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Base<Component>()
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Property("velocity", &Rigidbody::GetVelocity, &Rigidbody::SetVelocity, true)
        .Property("position", &Rigidbody::GetPosition, &Rigidbody::SetPosition)
        .Property("rotation", &Rigidbody::GetRotation, &Rigidbody::SetRotation)
        .Method("MovePosition", &Rigidbody::MovePosition)
        .Method("MoveRotation", &Rigidbody::MoveRotation);
}

}  // namespace engine

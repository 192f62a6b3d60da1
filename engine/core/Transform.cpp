/*
 * Stores placement relative to the parent and works out world values on demand by walking up the
 * hierarchy, so a moved parent needs no update of its children. The world setters convert into
 * parent space and end in the local setters, which fire OnPlacementChanged. Parent, child and
 * sibling calls are forwarded to the node, and without one they give null, zero or no effect.
 */
#include "engine/core/Transform.h"

#include "engine/core/Node.h"

namespace engine {

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    OnPlacementChanged();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Kept at unit length, so rounding errors do not build up over repeated Rotate calls.
    localRotation_ = q.Normalized();
    OnPlacementChanged();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    OnPlacementChanged();
}

Matrix4x4 Transform::LocalToWorld() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    Transform* parent = GetParent();
    // The parent's matrix stands on the left, so a point goes through the local placement first
    // and the parent's after it.
    return parent ? parent->LocalToWorld() * local : local;
}

Vector3 Transform::GetPosition() const {
    Transform* parent = GetParent();
    // The node's own rotation and scale play no part. Under an unrotated parent at (10,0,0) with
    // scale 2, local (1,0,0) gives world (12,0,0).
    return parent ? parent->LocalToWorld().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    Transform* parent = GetParent();
    SetLocalPosition(parent ? parent->WorldToLocal().MultiplyPoint3x4(p) : p);
}

Quaternion Transform::GetRotation() const {
    Quaternion q = localRotation_;
    for (Transform* t = GetParent(); t; t = t->GetParent()) q = t->localRotation_ * q;
    return q;
}

void Transform::SetRotation(const Quaternion& q) {
    Transform* parent = GetParent();
    // World rotation is parent * local, so the parent's inverse on the left leaves the local part.
    SetLocalRotation(parent ? Quaternion::Inverse(parent->GetRotation()) * q : q);
}

// Multiplies the scales up the chain and ignores rotations between levels, so a rotated child of
// an unevenly scaled parent gets an approximation. Scale 2 under scale 3 gives 6.
Vector3 Transform::GetLossyScale() const {
    Vector3 s = localScale_;
    for (Transform* t = GetParent(); t; t = t->GetParent()) s = s * t->localScale_;
    return s;
}

// In local mode d is turned by this node's rotation but not scaled, so its length counts in world
// units.
void Transform::Translate(const Vector3& d, bool worldSpace) {
    if (worldSpace)
        SetPosition(GetPosition() + d);
    else
        SetPosition(GetPosition() + TransformDirection(d));
}

void Transform::Rotate(const Vector3& e, bool worldSpace) {
    // Multiplying q on the left turns about the world axes, on the right about the node's own
    // axes.
    Quaternion q = Quaternion::Euler(e);
    if (worldSpace)
        SetRotation(q * GetRotation());
    else
        SetLocalRotation(localRotation_ * q);
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 d = target - GetPosition();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // was.
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, up));
}

Transform* Transform::GetParent() const {
    Node* n = GetNode();
    return n && n->GetParent() ? n->GetParent()->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (Node* n = GetNode()) n->SetParent(parent ? parent->GetNode() : nullptr, worldPositionStays);
}

int Transform::GetChildCount() const { return GetNode() ? GetNode()->GetChildCount() : 0; }

Transform* Transform::GetChild(int index) const {
    Node* c = GetNode() ? GetNode()->GetChild(index) : nullptr;
    return c ? c->GetTransform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    Node* c = GetNode() ? GetNode()->Find(path) : nullptr;
    return c ? c->GetTransform() : nullptr;
}

Transform* Transform::GetRoot() const {
    const Transform* t = this;
    while (Transform* p = t->GetParent()) t = p;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->GetParent())
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const { return GetNode() ? GetNode()->GetSiblingIndex() : 0; }

void Transform::SetSiblingIndex(int index) {
    if (Node* n = GetNode()) n->SetSiblingIndex(index);
}

void Transform::SetAsLastSibling() {
    if (Node* n = GetNode()) n->SetSiblingIndex(1 << 30);
}

// Child 0 is taken each time because the rest move up when one leaves; a rising index would skip
// children. World placement is kept.
void Transform::DetachChildren() {
    Node* n = GetNode();
    if (!n) return;
    while (n->GetChildCount() > 0) n->GetChild(0)->SetParent(nullptr, true);
}

// The fields are written directly, so OnPlacementChanged does not fire here. The source must be a
// Transform, as the cast is unchecked.
void Transform::OnCloned(const Component& source, const CloneMap&) {
    auto& s = static_cast<const Transform&>(source);
    localPosition_ = s.localPosition_;
    localRotation_ = s.localRotation_;
    localScale_ = s.localScale_;
}

}  // namespace engine

#pragma once
// The placement handle of a node: local and world position, rotation and scale, and access to
// the node's parent and ordered children. Every node has exactly one.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
    SPROUT_OBJECT(Transform, Component)
public:
    // Local placement.
    Vector3 GetLocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    Quaternion GetLocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 GetLocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 GetLocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);

    // World placement.
    Vector3 GetPosition() const;
    void SetPosition(const Vector3& p);
    Quaternion GetRotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 GetLossyScale() const;
    Matrix4x4 LocalToWorld() const;
    Matrix4x4 WorldToLocal() const { return LocalToWorld().Inverse(); }

    Vector3 TransformPoint(const Vector3& p) const { return LocalToWorld().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return WorldToLocal().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(const Vector3& d) const { return GetRotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(GetRotation()) * d; }
    Vector3 Right() const { return GetRotation() * Vector3::Right(); }
    Vector3 Up() const { return GetRotation() * Vector3::Up(); }
    Vector3 Forward() const { return GetRotation() * Vector3::Forward(); }
    void Translate(const Vector3& d, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vector3& target, const Vector3& up = Vector3::Up());

    // Hierarchy (held by the node; these are the script-facing forms).
    Transform* GetParent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetChildCount() const;
    Transform* GetChild(int index) const;  // nullptr when out of range
    // Path lookup below this node: "a/b/c" by names of direct children at each step.
    Transform* Find(std::string_view path) const;
    Transform* GetRoot() const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    static void Reflect(TypeBuilder<Transform>& t);

protected:
    void OnCloned(const Component& source, const CloneMap& map) override;
    // Placement changed: subclasses (UI rectangles) and caches react here.
    virtual void OnPlacementChanged() {}

private:
    friend class Node;
    friend class SceneLoader;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
};

}  // namespace engine

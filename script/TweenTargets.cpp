/*
 * Resolves loosely typed tween arguments to nodes, transforms, rectangles or cameras, mostly by
 * way of NodeOf, and computes the rotation between two directions.
 */
#include "script/TweenTargets.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

Node* TweenTargets::NodeOf(Object* o) {
    if (!o) return nullptr;
    if (auto* n = dynamic_cast<Node*>(o)) return n;
    if (auto* c = dynamic_cast<Component*>(o)) return c->GetNode();
    return nullptr;
}

Transform* TweenTargets::TransformOf(Object* o) {
    Node* n = NodeOf(o);
    return n ? n->GetTransform() : nullptr;
}

RectTransform* TweenTargets::RectOf(Object* o) { return dynamic_cast<RectTransform*>(TransformOf(o)); }

Camera* TweenTargets::CameraOf(Object* o) {
    if (auto* c = dynamic_cast<Camera*>(o)) return c;
    if (Node* n = NodeOf(o))
        if (auto* c = n->GetComponent<Camera>()) return c;
    return Camera::Main();
}

// The nearest canvas ends the walk: if its transform is not a rectangle, the result is nullptr
// even when a higher canvas exists.
RectTransform* TweenTargets::RootUiRect(Node* n) {
    for (; n; n = n->GetParent())
        if (n->GetComponent<Canvas>()) return dynamic_cast<RectTransform*>(n->GetTransform());
    return nullptr;
}

Quaternion TweenTargets::FromTo(const Vector3& from, const Vector3& to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    if (a.SqrMagnitude() < 0.5f || b.SqrMagnitude() < 0.5f) return Quaternion::Identity();
    float d = Vector3::Dot(a, b);
    if (d > 1.f - 1e-6f) return Quaternion::Identity();
    // For opposite directions the cross product vanishes, so a perpendicular axis is chosen; Up
    // serves when `a` itself lies along Right.
    if (d < -1.f + 1e-6f) {
        Vector3 axis = Vector3::Cross(a, Vector3::Right());
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(a, Vector3::Up());
        return Quaternion::AngleAxis(180.f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // Adding 1 to the cosine yields the half angle: perpendicular inputs give a unit `c` and w =
    // 1, normalised to 0.707 each, a 90 degree turn.
    return Quaternion{c.x, c.y, c.z, 1.f + d}.Normalized();
}

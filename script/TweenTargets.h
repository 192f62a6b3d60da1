#pragma once
// What the tween facade's node arguments stand for: a node, its placement or one of its
// components all mean the node. Plus the small geometry the facade needs.
#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

class TweenTargets {
public:
    static engine::Node* NodeOf(engine::Object* o);
    static engine::Transform* TransformOf(engine::Object* o);
    static engine::RectTransform* RectOf(engine::Object* o);  // the node's UI rectangle, if it is one
    template <class T>
    static T* ComponentOf(engine::Object* o) {
        engine::Node* n = NodeOf(o);
        return n ? n->GetComponent<T>() : nullptr;
    }
    // A camera given as a camera, or as a node (or component) carrying one; else the main camera.
    static engine::Camera* CameraOf(engine::Object* o);
    // The rectangle of the first node at or above `n` that has a UI canvas; nullptr when none.
    static engine::RectTransform* RootUiRect(engine::Node* n);
    // The smallest rotation that turns direction `from` into direction `to` (none when either is
    // zero).
    static engine::Quaternion FromTo(const engine::Vector3& from, const engine::Vector3& to);
};

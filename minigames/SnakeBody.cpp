/*
 * Wraps a scene node so that position and rotation go to different places: moving acts on the node
 * itself, while turning acts on its first child, the picture. Missing nodes are tolerated
 * throughout, so a default-constructed record can be used without checks.
 */
#include "minigames/SnakeBody.h"

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

SnakeBody::SnakeBody(engine::Transform* node, float bodyDis, int sortingOrder) : bodyDistance(bodyDis), transform(node) {
    // A null node leaves both references empty; SetPos then does nothing and Position returns
    // zero.
    if (!node) return;
    icon = node->GetChild(0);
    if (engine::Transform* i = icon.Get())
        if (auto* r = i->GetNode()->GetComponent<engine::Renderer>()) r->sortingOrder = sortingOrder;
}

engine::Vector3 SnakeBody::Forward() const {
    if (engine::Transform* i = icon.Get()) return i->Up() * -1.f;
    if (engine::Transform* t = transform.Get()) return t->Up() * -1.f;
    return engine::Vector3::Zero();
}

void SnakeBody::SetPos(const engine::Vector3& point) {
    if (engine::Transform* t = transform.Get()) t->SetPosition(point);
}

void SnakeBody::SetRotation(const engine::Vector3& angles) {
    if (engine::Transform* i = icon.Get()) i->SetLocalEulerAngles(angles);
    // The angles are remembered even when there is no picture to turn.
    tempEular = angles;
}

engine::Vector3 SnakeBody::Position() const {
    engine::Transform* t = transform.Get();
    return t ? t->GetPosition() : engine::Vector3::Zero();
}

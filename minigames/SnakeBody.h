#pragma once
// One segment of the snake: a plain record around a scene node and its picture (the node's
// first child), drawn at a given sorting order.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class SnakeBody {
public:
    SnakeBody() = default;
    SnakeBody(engine::Transform* node, float bodyDis, int sortingOrder);

    engine::Vector3 tempEular;
    float bodyDistance = 0;
    engine::Ref<engine::Transform> transform;
    engine::Ref<engine::Transform> icon;

    // Opposite to the picture's up direction (the node's own without a picture).
    engine::Vector3 Forward() const;
    void SetPos(const engine::Vector3& point);
    void SetRotation(const engine::Vector3& angles);
    engine::Vector3 Position() const;
};

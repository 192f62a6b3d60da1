#pragma once
// One tile of a DynamicMap: its size, its last offset from the scene camera and its last shift.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

struct MapCell {
    engine::Ref<engine::Transform> trans;
    float mapWidth = 0;
    float mapHeight = 0;
    engine::Vector3 tempVec;
    float lastX = 0;
    float lastY = 0;

    // The tile's world position minus the scene camera's; (0, 0) without a scene camera.
    engine::Vector2 CameraDistance() const;
    // Moves the tile two tile sizes ahead when the camera has left it behind.
    void UpdateMap();
};

/*
 * Shifts a map tile by two tile sizes once it is more than one size from the scene camera and
 * still moving away, then records the new offset for the next call.
 */
#include "minigames/MapCell.h"

#include "boot/RunEnv.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"

engine::Vector2 MapCell::CameraDistance() const {
    engine::Component* cam = RunEnv::SceneCamera().Get();
    if (!cam || !trans) return {0, 0};
    engine::Vector3 d = trans->GetPosition() - cam->GetNode()->GetTransform()->GetPosition();
    return {d.x, d.y};
}

void MapCell::UpdateMap() {
    if (!trans) return;
    const engine::Vector2 d = CameraDistance();
    float sx = 0, sy = 0;
    // With mapWidth 10 and an unscaled parent, going from -9 to -10.5 shifts the tile by +20, to
    // 9.5.
    if (d.x < lastX && d.x < -mapWidth) sx = 2 * mapWidth;
    else if (d.x > lastX && d.x > mapWidth) sx = -2 * mapWidth;
    if (d.y < lastY && d.y < -mapHeight) sy = 2 * mapHeight;
    else if (d.y > lastY && d.y > mapHeight) sy = -2 * mapHeight;
    tempVec = engine::Vector3(sx, sy, 0);
    trans->SetLocalPosition(trans->GetLocalPosition() + tempVec);
    const engine::Vector2 now = CameraDistance();
    lastX = now.x;
    lastY = now.y;
}

#pragma once
// One camera's view while it draws: its matrices and target, and the world-to-target mapping.
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class Camera;
class MaskSet;

struct RenderView {
    const Camera* camera = nullptr;  // nullptr for the screen overlay
    Matrix4x4 viewProjection;
    Matrix4x4 worldToCamera;
    int targetWidth = 0, targetHeight = 0;
    Rect pixelRect;  // the camera's viewport in target pixels, origin bottom left
    int cullingMask = -1;
    const MaskSet* masks = nullptr;

    // A world point in target pixels (origin top left) with z = distance in front of the
    // camera. false when the point is behind a perspective camera.
    bool ToTarget(const Vector3& world, Vector3& out) const {
        Vector4 clip = viewProjection * Vector4{world.x, world.y, world.z, 1};
        if (clip.w <= 1e-6f) return false;
        float nx = clip.x / clip.w, ny = clip.y / clip.w;
        out.x = pixelRect.x + (nx + 1) * 0.5f * pixelRect.width;
        out.y = static_cast<float>(targetHeight) - (pixelRect.y + (ny + 1) * 0.5f * pixelRect.height);
        out.z = -(worldToCamera.At(2, 0) * world.x + worldToCamera.At(2, 1) * world.y + worldToCamera.At(2, 2) * world.z +
                  worldToCamera.At(2, 3));
        return true;
    }
    bool Sees(int layer) const { return (cullingMask >> (layer & 31)) & 1; }
};

}  // namespace engine

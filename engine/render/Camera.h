#pragma once
// A camera: orthographic or perspective projection, a viewport rectangle, clear mode and
// background colour, a drawing order (depth), a layer mask and an optional target texture.
//
// Spaces: world; screen (pixels of the target, origin at the bottom left, z = distance in
// front of the camera in world units); viewport (0..1 across the camera's rectangle, same z).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class CameraClearFlags : int { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
    SPROUT_OBJECT(Camera, Component)
public:
    bool orthographic = true;
    float orthographicSize = 5;  // half the view height in world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect{0, 0, 1, 1};  // viewport, normalised
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 0};
    float depth = 0;
    int cullingMask = -1;

    RenderTexture* GetTargetTexture() const { return targetTexture_.Get(); }
    void SetTargetTexture(RenderTexture* t) { targetTexture_ = Ref<RenderTexture>(t); }

    // Size of what the camera draws into (the target texture or the screen).
    int TargetWidth() const;
    int TargetHeight() const;
    // The viewport in target pixels, origin bottom left.
    Rect PixelRect() const;
    float Aspect() const;

    Matrix4x4 WorldToCamera() const;  // view space looks down -z
    Matrix4x4 Projection() const;
    Matrix4x4 ViewProjection() const { return Projection() * WorldToCamera(); }

    Vector3 WorldToViewportPoint(const Vector3& p) const;
    Vector3 ViewportToWorldPoint(const Vector3& v) const;
    Vector3 WorldToScreenPoint(const Vector3& p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }
    Vector3 ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }
    Vector3 ScreenToViewportPoint(const Vector3& s) const;
    Vector3 ViewportToScreenPoint(const Vector3& v) const;
    Ray ViewportPointToRay(const Vector3& v) const;
    Ray ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

    // The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* Main();
    // Enabled cameras, in the order they were enabled.
    static const std::vector<Camera*>& All();

    static void Reflect(TypeBuilder<Camera>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<RenderTexture> targetTexture_;
};

}  // namespace engine

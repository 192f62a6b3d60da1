/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * PixelRect gives the aspect ratio, which feeds both the projection matrix and the reverse mapping
 * in ViewportToWorldPoint. Nothing is cached, so a changed field, target size or transform takes
 * effect on the next call. Reflect exposes the same members to scripts.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {
// The function-local static is built on first use, so it does not depend on the initialisation
// order of other source files. The pointers do not own the cameras; OnDisable must remove each one
// before it is destroyed.
std::vector<Camera*>& CameraList() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

void Camera::OnEnable() { CameraList().push_back(this); }

void Camera::OnDisable() { std::erase(CameraList(), this); }

const std::vector<Camera*>& Camera::All() { return CameraList(); }

Camera* Camera::Main() {
    for (Camera* c : CameraList())
        if (c->GetNode() && c->GetNode()->CompareTag("MainCamera")) return c;
    return nullptr;
}

int Camera::TargetWidth() const {
    if (RenderTexture* t = targetTexture_.Get()) return t->Width();
    return Platform::Get().ScreenWidth();
}

int Camera::TargetHeight() const {
    if (RenderTexture* t = targetTexture_.Get()) return t->Height();
    return Platform::Get().ScreenHeight();
}

Rect Camera::PixelRect() const {
    float w = static_cast<float>(TargetWidth()), h = static_cast<float>(TargetHeight());
    // The edges are clamped rather than the size: x = -0.5 with width 1 gives edges 0 and 0.5, the
    // left half. A rectangle entirely outside the target ends up with zero area.
    float x0 = Clamp01(rect.x), y0 = Clamp01(rect.y);
    float x1 = Clamp01(rect.x + rect.width), y1 = Clamp01(rect.y + rect.height);
    return {x0 * w, y0 * h, std::max(0.f, x1 - x0) * w, std::max(0.f, y1 - y0) * h};
}

float Camera::Aspect() const {
    Rect r = PixelRect();
    // A viewport without height would divide by zero, so it counts as square.
    return r.height > 0 ? r.width / r.height : 1.f;
}

Matrix4x4 Camera::WorldToCamera() const {
    Transform* t = GetTransform();
    // The scale is fixed at one so that a scaled node does not stretch the view.
    Matrix4x4 camToWorld = Matrix4x4::TRS(t ? t->GetPosition() : Vector3{}, t ? t->GetRotation() : Quaternion{}, Vector3::One());
    Matrix4x4 flip;
    // The node faces along +z but view space looks down -z, so z is negated: a point 10 units
    // ahead gets an eye z of -10.
    flip.At(2, 2) = -1;
    return flip * camToWorld.Inverse();
}

Matrix4x4 Camera::Projection() const {
    float n = nearClipPlane, f = farClipPlane;
    // Keeps the depth range from being zero or reversed. The negated test also catches a NaN far
    // plane.
    if (!(f > n)) f = n + 1;
    if (orthographic) {
        float h = orthographicSize, w = h * Aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, n, f);
    }
    // At 180 degrees the tangent of the half angle has no finite value, and at 0 the view has no
    // extent. ViewportToWorldPoint must use the same limits, or the two directions would disagree.
    float fov = std::clamp(fieldOfView, 1e-3f, 179.f);
    // A perspective divide needs a near plane in front of the eye; the orthographic branch accepts
    // zero or negative values.
    return Matrix4x4::Perspective(fov, Aspect(), n > 0 ? n : 1e-3f, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
    Vector3 eye = WorldToCamera().MultiplyPoint3x4(p);
    float dist = -eye.z;
    Vector4 clip = Projection() * Vector4{eye.x, eye.y, eye.z, 1};
    // In perspective w vanishes for points in the camera's own plane, so the viewport centre is
    // returned instead of dividing by it.
    if (std::fabs(clip.w) < 1e-12f) return {0.5f, 0.5f, dist};
    return {(clip.x / clip.w + 1) * 0.5f, (clip.y / clip.w + 1) * 0.5f, dist};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    float nx = v.x * 2 - 1, ny = v.y * 2 - 1, d = v.z;
    Vector3 eye;
    if (orthographic) {
        float h = orthographicSize;
        eye = {nx * h * Aspect(), ny * h, -d};
    } else {
        // Undoes the projection by geometry, without inverting its matrix. At distance d half the
        // view height is d * tan(fov / 2): for 60 degrees and d = 10 that is about 5.77, so
        // viewport y = 1 lies 5.77 above the axis.
        float t = std::tan(std::clamp(fieldOfView, 1e-3f, 179.f) * kDeg2Rad / 2);
        eye = {nx * d * t * Aspect(), ny * d * t, -d};
    }
    return WorldToCamera().Inverse().MultiplyPoint3x4(eye);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Rect r = PixelRect();
    // An empty viewport maps to 0 on that axis. With a rectangle starting at 960 and 960 wide,
    // screen x 1440 becomes 0.5.
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.f, r.height > 0 ? (s.y - r.y) / r.height : 0.f, s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Rect r = PixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    // Two points one unit apart in depth fix the direction. They give parallel rays for an
    // orthographic camera and diverging ones for perspective; the origin lies on the near plane.
    Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    Vector3 farPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane + 1});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

// The clearFlags setter ignores numbers outside 1 to 4, so the enum keeps a value that has a name.
void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Base<Component>()
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect)
        .Property("clearFlags", [](Camera* c) { return static_cast<int>(c->clearFlags); },
                  [](Camera* c, int f) { if (f >= 1 && f <= 4) c->clearFlags = static_cast<CameraClearFlags>(f); }, true)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Property("targetTexture", &Camera::GetTargetTexture, &Camera::SetTargetTexture, true)
        .Property("aspect", &Camera::Aspect)
        .Property("pixelRect", &Camera::PixelRect)
        .Property("pixelWidth", [](Camera* c) { return static_cast<int>(c->PixelRect().width); })
        .Property("pixelHeight", [](Camera* c) { return static_cast<int>(c->PixelRect().height); })
        .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
        .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
        .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint)
        .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint)
        .Method("ScreenToViewportPoint", &Camera::ScreenToViewportPoint)
        .Method("ViewportToScreenPoint", &Camera::ViewportToScreenPoint)
        .StaticProperty("main", [] { return Main(); })
        .StaticProperty("allCamerasCount", [] { return static_cast<int>(All().size()); })
        .StaticProperty("allCameras", [] {
            ValueList list;
            // The entries are weak references, so a list kept by a script does not keep cameras
            // alive.
            for (Camera* c : All()) list.emplace_back(static_cast<Object*>(c));
            return Value(std::move(list));
        });
}

}  // namespace engine

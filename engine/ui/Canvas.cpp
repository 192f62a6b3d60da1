/*
 * Keeps the list of enabled canvases, resolves nesting and cameras, and fits root canvases to the
 * screen or camera area. OnEnable and OnDisable maintain the list that All and UpdateAll read.
 * Camera and overlay queries go through RootCanvas, so a nested canvas follows the outermost
 * enabled one.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Built on first use, so it exists however early a canvas is enabled. The pointers are not owned.
std::vector<Canvas*>& List() {
    static std::vector<Canvas*> list;
    return list;
}
}  // namespace

// The search includes `node` itself, so callers looking for an enclosing canvas pass the parent.
Canvas* FindCanvasAbove(const Node* node) {
    for (const Node* n = node; n; n = n->GetParent())
        if (auto* c = n->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

const std::vector<Canvas*>& Canvas::All() { return List(); }

void Canvas::OnCreate() { GetNode()->UseTransform<RectTransform>(); }

void Canvas::OnEnable() {
    GetNode()->UseTransform<RectTransform>();
    List().push_back(this);
}

void Canvas::OnDisable() { std::erase(List(), this); }

// The reference holds a plain Component, so the cast gives null if it is not a Camera.
Camera* Canvas::GetWorldCamera() const { return dynamic_cast<Camera*>(worldCamera_.Get()); }

void Canvas::SetWorldCamera(Camera* c) { worldCamera_ = Ref<Component>(c); }

int Canvas::SortingLayerValue() const { return SortingLayer::ValueOf(sortingLayerName_); }

void Canvas::SetScaleFactor(float f) {
    // A rejected value leaves the old factor in place; the lower bound keeps the divisions in
    // UpdateRect away from zero.
    if (std::isfinite(f) && f > 1e-4f && f < 1e4f) scaleFactor_ = f;
}

RectTransform* Canvas::GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }

bool Canvas::IsRootCanvas() const {
    Node* p = GetNode()->GetParent();
    // Disabled canvases above do not count, so disabling the parent canvas can turn this one into
    // a root.
    return !p || !FindCanvasAbove(p);
}

Canvas* Canvas::RootCanvas() const {
    // The walk goes on to the top instead of stopping at the first match, so the outermost enabled
    // canvas wins.
    Canvas* root = const_cast<Canvas*>(this);
    for (Node* n = GetNode()->GetParent(); n; n = n->GetParent())
        if (auto* c = n->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) root = c;
    return root;
}

Camera* Canvas::EventCamera() const {
    const Canvas* root = RootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    Camera* c = root->GetWorldCamera();
    if (root->renderMode == RenderMode::ScreenSpaceCamera && (!c || !c->IsActiveAndEnabled())) return nullptr;
    // Only a missing camera falls back to the main one; in world space an assigned camera is
    // returned even if it is disabled.
    if (root->renderMode == RenderMode::WorldSpace && !c) return Camera::Main();
    return c;
}

bool Canvas::DrawsAsOverlay() const {
    const Canvas* root = RootCanvas();
    // A camera canvas without a usable camera is drawn as an overlay, and UpdateRect lays it out
    // in pixels to match.
    return root->renderMode == RenderMode::ScreenSpaceOverlay ||
           (root->renderMode == RenderMode::ScreenSpaceCamera && !EventCamera());
}

void Canvas::UpdateRect() {
    if (!IsRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    Camera* cam = EventCamera();
    Platform& p = Platform::Get();
    Rect pr = cam ? cam->PixelRect() : Rect{0, 0, float(p.ScreenWidth()), float(p.ScreenHeight())};
    // An empty area would give a zero size and a division by zero in the camera scale below.
    if (pr.width <= 0 || pr.height <= 0) return;
    // Has to run before scaleFactor_ is read, so that this update already uses the new factor.
    if (auto* scaler = GetNode()->GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled())
        SetScaleFactor(scaler->ComputeScaleFactor({pr.width, pr.height}, p.Dpi()));
    float sf = scaleFactor_;
    if (rt->GetAnchorMin() != Vector2{0, 0}) rt->SetAnchorMin({0, 0});
    if (rt->GetAnchorMax() != Vector2{0, 0}) rt->SetAnchorMax({0, 0});
    if (rt->GetPivot() != Vector2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
    // The size is in canvas units: 1920 x 1080 pixels with a factor of 2 gives 960 x 540, and the
    // scale brings it back to full size.
    rt->SetSizeDelta({pr.width / sf, pr.height / sf});
    if (!cam) {
        rt->SetPosition({pr.x + pr.width / 2, pr.y + pr.height / 2, 0});
        rt->SetRotation(Quaternion::Identity());
        rt->SetLocalScale({sf, sf, sf});
        return;
    }
    Transform* ct = cam->GetTransform();
    float d = planeDistance;
    // Height visible at the plane distance: an orthographic size of 5 gives 10. The clamp keeps
    // the tangent away from zero and from its jump at 180 degrees.
    float viewHeight = cam->orthographic ? 2 * cam->orthographicSize
                                         : 2 * d * std::tan(std::clamp(cam->fieldOfView, 1e-3f, 179.f) * kDeg2Rad / 2);
    // World units per pixel times the factor: a view height of 10 over 1000 pixels with factor 2
    // gives 0.02, and the canvas height of 500 units then spans exactly 10.
    float s = viewHeight / pr.height * sf;
    rt->SetPosition(ct->GetPosition() + ct->Forward() * d);
    rt->SetRotation(ct->GetRotation());
    rt->SetLocalScale({s, s, s});
}

void Canvas::UpdateAll() {
    // UpdateRect must not cause a canvas to be enabled or disabled, as that would change the list
    // during the loop.
    for (Canvas* c : List()) c->UpdateRect();
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    // Setting renderMode to a number outside 0 to 2 leaves the mode unchanged.
    t.Base<Component>()
        .Property("renderMode", [](Canvas* c) { return static_cast<int>(c->renderMode); },
                  [](Canvas* c, int m) { if (m >= 0 && m <= 2) c->renderMode = static_cast<RenderMode>(m); }, true)
        .Property("worldCamera", &Canvas::GetWorldCamera, &Canvas::SetWorldCamera, true)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit)
        .Property("sortingLayerName", &Canvas::GetSortingLayerName, &Canvas::SetSortingLayerName, true)
        .Property("scaleFactor", &Canvas::GetScaleFactor, &Canvas::SetScaleFactor)
        .Property("isRootCanvas", &Canvas::IsRootCanvas)
        .Property("rootCanvas", &Canvas::RootCanvas)
        .StaticMethod("ForceUpdateCanvases", [] { UpdateAll(); });
}

}  // namespace engine

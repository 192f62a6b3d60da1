/*
 * Tracks whether a renderer's picture is in a camera's view and calls back when that changes.
 * OnTick compares a fresh IsVisible result with IsInScreen and acts only on a difference. The
 * static-style overload taking a camera and a renderer does the geometry: it projects the
 * picture's corners to viewport coordinates and tests their bounding box.
 */
#include "interaction/ScreenCheck.h"

#include <algorithm>
#include <cmath>

#include "boot/RunEnv.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

// Both callbacks are replaced together, so an empty exit also removes the one set before.
void ScreenCheck::RegEvent(Callback enter, Callback exit) {
    EnterAct = std::move(enter);
    ExitAct = std::move(exit);
}

// Gives null when the resolved object is not a camera, and IsVisible then answers false.
engine::Camera* ScreenCheck::GetCamera() { return dynamic_cast<engine::Camera*>(RunEnv::ResolveCamera(Scamera)); }

void ScreenCheck::OnStart() {
    if (!Render) Render = engine::Ref<engine::Renderer>(GetNode()->GetComponent<engine::Renderer>());
}

bool ScreenCheck::IsVisible() { return IsVisible(GetCamera(), Render.Get()); }

bool ScreenCheck::IsVisible(engine::Camera* cam, engine::Renderer* r) {
    // A disabled or inactive renderer counts as out of view, so switching it off leads to ExitAct
    // on the next check.
    if (!cam || !r || !r->IsActiveAndEnabled()) return false;
    engine::Transform* t = r->GetTransform();
    // The corners of the picture in the world; a renderer without own bounds is its position.
    engine::Vector3 corners[4];
    int n = 1;
    if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(r)) {
        const engine::Rect b = sprite->LocalBounds();
        const float xs[2] = {b.xMin(), b.xMax()}, ys[2] = {b.yMin(), b.yMax()};
        const engine::Matrix4x4 toWorld = t->LocalToWorld();
        // Restarts the count so that the four sprite corners replace the single fallback point.
        n = 0;
        for (float x : xs)
            for (float y : ys) corners[n++] = toWorld.MultiplyPoint3x4(engine::Vector3(x, y, 0));
    } else {
        corners[0] = t->GetPosition();
    }
    // Camera::WorldToViewportPoint for each corner, with the camera's matrices made once.
    const engine::Matrix4x4 toEye = cam->WorldToCamera();
    const engine::Matrix4x4 proj = cam->Projection();
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f, maxDepth = -1e30f, minDepth = 1e30f;
    for (int i = 0; i < n; ++i) {
        const engine::Vector3 eye = toEye.MultiplyPoint3x4(corners[i]);
        const engine::Vector4 clip = proj * engine::Vector4{eye.x, eye.y, eye.z, 1};
        // Depth is -eye.z because the camera looks along negative z in eye space. The x and y
        // defaults are the view centre, kept when w is too close to 0 to divide by.
        engine::Vector3 v{0.5f, 0.5f, -eye.z};
        // Maps -1..1 to 0..1: clip.x = -2 with w = 4 gives (-0.5 + 1) * 0.5 = 0.25.
        if (std::fabs(clip.w) >= 1e-12f) v.x = (clip.x / clip.w + 1) * 0.5f, v.y = (clip.y / clip.w + 1) * 0.5f;
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        minDepth = std::min(minDepth, v.z), maxDepth = std::max(maxDepth, v.z);
    }
    // Tests overlap of ranges, not single corners: a picture spanning -0.5 to 1.5 on both axes
    // fills the view and counts, though no corner lies inside. Touching an edge counts as visible.
    return maxX >= 0 && minX <= 1 && maxY >= 0 && minY <= 1 && maxDepth >= cam->nearClipPlane &&
           minDepth <= cam->farClipPlane;
}

void ScreenCheck::OnTick() {
    // Without a renderer the last state is kept and nothing is called.
    if (!Render) return;
    const bool visible = IsVisible();
    if (visible == IsInScreen) return;
    IsInScreen = visible;
    // The state is already updated and the callback copied, so the handler sees the new IsInScreen
    // and may call RegEvent without replacing the function being run.
    Callback act = visible ? EnterAct : ExitAct;
    if (act) act();
}

void ScreenCheck::Reflect(engine::TypeBuilder<ScreenCheck>& t) {
    t.Base<engine::Component>()
        .Field("Scamera", &ScreenCheck::Scamera, "camera (else the scene camera, else the main camera)")
        .Field("EnterAct", &ScreenCheck::EnterAct, "called when the picture comes into view", false)
        .Field("ExitAct", &ScreenCheck::ExitAct, "called when the picture leaves the view", false)
        .Field("IsInScreen", &ScreenCheck::IsInScreen, "the picture was visible at the last check", false)
        .Field("Render", &ScreenCheck::Render, "its renderer")
        .Method("RegEvent", &ScreenCheck::RegEvent, engine::Optional{1})
        .Method("GetCamera", &ScreenCheck::GetCamera);
}

/*
 * Sets the camera size and the marker scale from the screen's pixel size once, at start; later
 * changes of the screen are not followed.
 */
#include "presentation/FitCamera.h"

#include "engine/core/Node.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"

void FitCamera::OnStart() {
    auto& p = engine::Platform::Get();
    int w = p.ScreenWidth(), h = p.ScreenHeight();
    // The halving is done on integers, so a height of 1081 gives 540.
    if (auto* cam = GetNode()->GetComponent<engine::Camera>()) cam->orthographicSize = static_cast<float>(h / 2);
    auto* marker = finger.Get();
    if (!marker || !(designWidth > static_cast<float>(w)) || designWidth * designHeight <= 0) return;
    float s = marker->GetLocalScale().x;
    // Scales by the ratio of screen area to design area: 1170 x 1080 against 2340 x 1080 halves
    // the marker. The check above keeps the divisor positive.
    float k = s * (static_cast<float>(w) * static_cast<float>(h)) / (designWidth * designHeight);
    marker->SetLocalScale(engine::Vector3(k, k, 1));
}

void FitCamera::Reflect(engine::TypeBuilder<FitCamera>& t) {
    t.Base<engine::Component>()
        .Field("canvas", &FitCamera::canvas, "Informational canvas")
        .Field("finger", &FitCamera::finger, "Finger marker scaled on narrow screens")
        .Field("designWidth", &FitCamera::designWidth, "Design width in pixels")
        .Field("designHeight", &FitCamera::designHeight, "Design height in pixels");
}

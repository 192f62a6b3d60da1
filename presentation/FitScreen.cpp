/*
 * Computes a viewport and an orthographic size from the screen's shape and applies both to one
 * camera at start. The two static functions hold the rules and touch no state, so other components
 * can use them; FitCamera and FitSize feed them the platform's screen size.
 */
#include "presentation/FitScreen.h"

#include "engine/core/Node.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/TypeBuilder.h"

// Returns false and leaves `out` untouched when the ratio lies between the two rates, so the
// caller keeps its viewport.
bool FitScreen::LetterboxRect(float width, float height, float minRate, float maxRate, engine::Rect& out) {
    if (width <= 0 || height <= 0) return false;
    float r = height / width;
    if (r >= minRate) {
        // The height is the share of the screen that a 4:3 picture of full width takes. A 1000 x
        // 1000 screen gives 0.75, with an offset of 0.125 above and below.
        float h = kDesignHeight / (kDesignWidth / width * height);
        out = engine::Rect(0, (1 - h) / 2, 1, h);
        return true;
    }
    if (r <= maxRate) {
        // The same calculation for width: 3000 x 1098 gives 2560 / 3000, about 0.853, with about
        // 0.073 left on each side.
        float w = kWideDesignWidth / (kWideDesignHeight / height * width);
        out = engine::Rect((1 - w) / 2, 0, w, 1);
        return true;
    }
    return false;
}

// Wider screens get a smaller size, along a line between two constants: 16:9 gives about 5.82. The
// line nearly meets both ends, with about 5.48 at 1.86 and 7.68 at 1.33, so there is no visible
// jump in size.
float FitScreen::SizeFor(float width, float height) {
    float q = height > 0 ? width / height : 0;
    if (q > 1.86f) return 5.5f;
    if (q > 1.33f) return 13.2f - 4.15f * q;
    return 7.65f;
}

engine::Camera* FitScreen::Cam() {
    if (!camera.Get() && GetNode()) camera = engine::Ref<engine::Camera>(GetNode()->GetComponent<engine::Camera>());
    return camera.Get();
}

void FitScreen::FitCamera() {
    engine::Camera* cam = Cam();
    if (!cam) return;
    auto& p = engine::Platform::Get();
    engine::Rect r;
    if (LetterboxRect(static_cast<float>(p.ScreenWidth()), static_cast<float>(p.ScreenHeight()), developMinRate,
                      developMaxRate, r))
        cam->rect = r;
}

void FitScreen::FitSize() {
    engine::Camera* cam = Cam();
    if (!cam) return;
    auto& p = engine::Platform::Get();
    // The ratio is that of the whole screen, not of the viewport set by FitCamera, so the two
    // calls do not depend on each other's order.
    cam->orthographicSize = SizeFor(static_cast<float>(p.ScreenWidth()), static_cast<float>(p.ScreenHeight()));
}

void FitScreen::OnStart() {
    FitCamera();
    FitSize();
}

void FitScreen::Reflect(engine::TypeBuilder<FitScreen>& t) {
    t.Base<engine::Component>()
        .Field("camera", &FitScreen::camera, "Camera fitted (the node's own when not set)")
        .Field("sizeRate", &FitScreen::sizeRate, "Informational size rate")
        .Field("developMinRate", &FitScreen::developMinRate, "Height/width from which the 4:3 letterbox applies")
        .Field("developMaxRate", &FitScreen::developMaxRate, "Height/width up to which the wide pillarbox applies")
        .Method("FitCamera", &FitScreen::FitCamera)
        .Method("FitSize", &FitScreen::FitSize);
}

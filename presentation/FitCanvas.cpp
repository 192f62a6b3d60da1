/*
 * Borrows the screen-fitting rule of FitScreen for a canvas's camera and undoes it on destruction.
 * FitCamera saves the current viewport before it may replace it, and OnDestroy relies on that
 * saved copy.
 */
#include "presentation/FitCanvas.h"

#include "engine/core/Node.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "presentation/FitScreen.h"

void FitCanvas::FitCamera() {
    if (!camera.Get() && GetNode())
        if (auto* canvas = GetNode()->GetComponent<engine::Canvas>())
            camera = engine::Ref<engine::Camera>(canvas->GetWorldCamera());
    engine::Camera* cam = camera.Get();
    if (!cam) return;
    oldRect = cam->rect;
    fitted_ = true;
    auto& p = engine::Platform::Get();
    float w = static_cast<float>(p.ScreenWidth()), h = static_cast<float>(p.ScreenHeight());
    // The maximum rate of -1 passed below can never match a positive height-to-width ratio, which
    // rules out the pillarbox. At 1024 x 768 the ratio is exactly 0.75 and the letterbox fills the
    // whole screen.
    engine::Rect r;
    // Only the letterbox side of the screen rule applies to canvases.
    if (w > 0 && h / w >= FitScreen::kDesignHeight / FitScreen::kDesignWidth &&
        FitScreen::LetterboxRect(w, h, FitScreen::kDesignHeight / FitScreen::kDesignWidth, -1, r))
        cam->rect = r;
}

void FitCanvas::OnStart() { FitCamera(); }

void FitCanvas::OnDestroy() {
    // Without the fitted_ check, a camera that was never fitted would get the default full
    // viewport in oldRect.
    if (auto* cam = camera.Get(); cam && fitted_) cam->rect = oldRect;
}

void FitCanvas::Reflect(engine::TypeBuilder<FitCanvas>& t) {
    t.Base<engine::Component>()
        .Field("camera", &FitCanvas::camera, "The canvas's camera")
        .Field("oldRect", &FitCanvas::oldRect, "Its viewport before fitting")
        .Method("FitCamera", &FitCanvas::FitCamera);
}

/*
 * Computes a canvas scale factor from screen size and DPI and exposes the settings to reflection.
 * The computation changes no state; applying the result is up to the caller.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeRegistry.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(const Vector2& screen, float dpi) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize: return scaleFactor;
        // 192 dpi against a default of 96 gives 2.
        case ScaleMode::ConstantPhysicalSize: return defaultSpriteDPI > 0 && dpi > 0 ? dpi / defaultSpriteDPI : 1.f;
        case ScaleMode::ScaleWithScreenSize: break;
    }
    // The negated comparisons also catch NaN, which keeps it and zero out of the divisions and
    // logarithms below.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(screen.x > 0) || !(screen.y > 0)) return 1;
    float sx = screen.x / referenceResolution.x, sy = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        // A 1600x900 screen against 800x600 has ratios 2 and 1.5: Expand takes 1.5, Shrink takes
        // 2.
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    float m = Clamp01(matchWidthOrHeight);
    // Blending logarithms lets opposite ratios cancel: 2 and 0.5 at an even match give 1, where a
    // plain average gives 1.25.
    return std::pow(2.f, std::log2(sx) * (1 - m) + std::log2(sy) * m);
}

// Enums pass as integers, and a value outside 0 to 2 leaves the mode unchanged.
void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
    t.Base<Component>()
        .Property("uiScaleMode", [](CanvasScaler* s) { return static_cast<int>(s->uiScaleMode); },
                  [](CanvasScaler* s, int m) { if (m >= 0 && m <= 2) s->uiScaleMode = static_cast<ScaleMode>(m); }, true)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Property("screenMatchMode", [](CanvasScaler* s) { return static_cast<int>(s->screenMatchMode); },
                  [](CanvasScaler* s, int m) { if (m >= 0 && m <= 2) s->screenMatchMode = static_cast<ScreenMatchMode>(m); }, true)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit)
        .Field("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI);
}

}  // namespace engine

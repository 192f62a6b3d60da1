#pragma once
// Sets its canvas's scale factor: constant, or following the screen size against a reference
// resolution (matching width, height or a blend of both, or expanding/shrinking to fit).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class ScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
enum class ScreenMatchMode : int { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler : public Component {
    SPROUT_OBJECT(CanvasScaler, Component)
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 width, 1 height
    float referencePixelsPerUnit = 100;
    float defaultSpriteDPI = 96;

    float ComputeScaleFactor(const Vector2& screen, float dpi) const;

    static void Reflect(TypeBuilder<CanvasScaler>& t);
};

}  // namespace engine

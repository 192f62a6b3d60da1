#pragma once
// Screen points and UI rectangles. A missing camera means an overlay canvas, where world
// space is screen pixels.
#include "engine/core/Math.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // Where the screen point's ray meets the rectangle's plane, in the rectangle's local
    // units. false when the ray runs along the plane (or there is no rectangle).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screen, const Camera* cam,
                                                   Vector2& local);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screen, const Camera* cam,
                                                   Vector3& world);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screen, const Camera* cam);
    static Vector2 WorldToScreenPoint(const Camera* cam, const Vector3& world);
};

}  // namespace engine

#pragma once
// Tweens of UI rectangles, graphics (images and labels), sprites, canvas groups, image fills and
// sliders. Each returns an empty handle when its target is missing, targets the component it
// writes to (found by Tweens::Kill(component) and KillNode(its node)), and is dropped once that
// component is destroyed. Start values are read when the tween starts.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;
class SpriteRenderer;

class UiTweens {
public:
    static Tween AnchorMove(RectTransform* rect, const Vector2& to, float seconds);
    static Tween SizeTo(RectTransform* rect, const Vector2& to, float seconds);  // size delta
    static Tween ColorTo(Graphic* graphic, const engine::Color& to, float seconds);
    static Tween FadeTo(Graphic* graphic, float alpha, float seconds);  // red, green, blue stay free
    static Tween ColorTo(SpriteRenderer* sprite, const engine::Color& to, float seconds);
    static Tween FadeTo(SpriteRenderer* sprite, float alpha, float seconds);
    static Tween FadeTo(CanvasGroup* group, float alpha, float seconds);
    static Tween FillTo(Image* image, float amount, float seconds);
    static Tween ValueTo(Slider* slider, float value, float seconds);  // notifies as the slider does
    // One side of a sprite's drawn size (axis 0 width, 1 height); the other stays free.
    static Tween SpriteSizeTo(SpriteRenderer* sprite, int axis, float size, float seconds);
};

}  // namespace engine

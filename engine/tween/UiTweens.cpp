/*
 * Makes tweens for UI and sprite components. Each public method picks the TweenKind for its
 * component and passes it to Vector2To, ColorOf or FloatOf, according to the payload member that
 * kind uses. Those helpers refuse a null target, create the record through MakeUiTween and fill in
 * the end value, leaving the start value to be read when the tween starts.
 */
#include "engine/tween/UiTweens.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/reflect/TypeBuilder.h"  // before the widget headers, which reflect inline
#include "engine/ui/Slider.h"

namespace engine {
namespace {

// The pointer refers to the manager's own storage, so use it before creating another tween; the
// index written to `index` is what the handle is made from.
TweenRecord* MakeUiTween(TweenKind kind, Object* target, float seconds, uint32_t& index) {
    TweenManager& m = TweenManager::Get();
    index = m.Create(kind, target, seconds);
    return &m.Record(index);
}

Tween UiHandle(uint32_t index) { return TweenManager::Get().HandleOf(index); }

// The default axes value 3 sets both bits, 1 for x and 2 for y, so both components move.
Tween Vector2To(TweenKind kind, Object* target, const Vector2& to, float seconds, uint8_t axes = 3) {
    // Checked before creation, since a record without a target would otherwise be left in the
    // manager.
    if (!target) return {};
    uint32_t i;
    TweenRecord* r = MakeUiTween(kind, target, seconds, i);
    r->p.v2.to = to;
    r->p.v2.axes = axes;
    return UiHandle(i);
}

Tween ColorOf(TweenKind kind, Object* target, const engine::Color& to, float seconds) {
    if (!target) return {};
    uint32_t i;
    MakeUiTween(kind, target, seconds, i)->p.c.to = to;
    return UiHandle(i);
}

// Shared by the kinds that move a single number: alphas, image fill and slider value.
Tween FloatOf(TweenKind kind, Object* target, float to, float seconds) {
    if (!target) return {};
    uint32_t i;
    MakeUiTween(kind, target, seconds, i)->p.f.to = to;
    return UiHandle(i);
}

}  // namespace

Tween UiTweens::AnchorMove(RectTransform* rect, const Vector2& to, float seconds) {
    return Vector2To(TweenKind::AnchoredPosition, rect, to, seconds);
}

Tween UiTweens::SizeTo(RectTransform* rect, const Vector2& to, float seconds) {
    return Vector2To(TweenKind::SizeDelta, rect, to, seconds);
}

Tween UiTweens::ColorTo(Graphic* graphic, const engine::Color& to, float seconds) {
    return ColorOf(TweenKind::GraphicColor, graphic, to, seconds);
}

// Uses a separate kind from ColorTo, so that a fade and a tween of another part need not carry the
// whole colour.
Tween UiTweens::FadeTo(Graphic* graphic, float alpha, float seconds) {
    return FloatOf(TweenKind::GraphicAlpha, graphic, alpha, seconds);
}

Tween UiTweens::ColorTo(SpriteRenderer* sprite, const engine::Color& to, float seconds) {
    return ColorOf(TweenKind::SpriteColor, sprite, to, seconds);
}

Tween UiTweens::FadeTo(SpriteRenderer* sprite, float alpha, float seconds) {
    return FloatOf(TweenKind::SpriteAlpha, sprite, alpha, seconds);
}

Tween UiTweens::FadeTo(CanvasGroup* group, float alpha, float seconds) {
    return FloatOf(TweenKind::CanvasGroupAlpha, group, alpha, seconds);
}

Tween UiTweens::FillTo(Image* image, float amount, float seconds) {
    return FloatOf(TweenKind::ImageFill, image, amount, seconds);
}

Tween UiTweens::ValueTo(Slider* slider, float value, float seconds) {
    return FloatOf(TweenKind::SliderValue, slider, value, seconds);
}

Tween UiTweens::SpriteSizeTo(SpriteRenderer* sprite, int axis, float size, float seconds) {
    // Any other axis has no mask bit and gives an empty handle.
    if (axis != 0 && axis != 1) return {};
    // The unused side is a filler that the mask leaves out: axis 0 with size 5 gives {5, 0} and
    // mask 1, axis 1 gives {0, 5} and mask 2.
    return Vector2To(TweenKind::SpriteSize, sprite, axis == 0 ? Vector2{size, 0} : Vector2{0, size}, seconds,
                     axis == 0 ? 1 : 2);
}

}  // namespace engine

/*
 * Maps a bounded number to anchor positions and pointer positions back to that number. Value
 * changes pass through Set, which limits, stores, redraws and then notifies. Presses and drags go
 * through UpdateDrag, which turns the pointer position into a fraction and hands it to
 * SetNormalizedValue, so they obey the same limits as script calls. UpdateVisuals and UpdateDrag
 * must read the direction the same way, or the handle would run away from the pointer.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

// The reference is held as a Component, so the cast yields null when nothing is set; callers test
// for that.
RectTransform* Slider::GetFillRect() const { return dynamic_cast<RectTransform*>(fill_.Get()); }
void Slider::SetFillRect(RectTransform* r) {
    fill_ = Ref<Component>(r);
    UpdateVisuals();
}
RectTransform* Slider::GetHandleRect() const { return dynamic_cast<RectTransform*>(handle_.Get()); }
void Slider::SetHandleRect(RectTransform* r) {
    handle_ = Ref<Component>(r);
    UpdateVisuals();
}

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v)) return;
    min_ = v;
    // Fits the current value into the new range and notifies if that changes it: with value 8,
    // lowering the maximum to 5 stores 5 and raises the event.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v)) return;
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool w) {
    whole_ = w;
    Set(value_, true);
}

float Slider::GetNormalizedValue() const {
    // Equal bounds would divide by zero, so an empty range reads as 0.
    if (std::fabs(max_ - min_) < 1e-12f) return 0;
    // Also works with swapped bounds: min 10, max 0 and value 7.5 give -2.5 / -10 = 0.25.
    return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float n) {
    if (!std::isfinite(n)) return;
    SetValue(min_ + (max_ - min_) * Clamp01(n));
}

void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) return;
    // The minimum may be larger than the maximum, so the bounds are sorted before clamping.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = Clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    // An unchanged value raises no event, but the rectangles are still refreshed because a caller
    // may have changed the range around it.
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    // Runs last, so listeners see the stored value and the moved handle.
    if (notify) onValueChanged_.InvokeFrom(this, value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = GetNormalizedValue();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    // Writes just the axis the slider runs along; the anchors across it keep what the layout gave
    // them.
    auto set = [&](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* f = GetFillRect()) {
        Vector2 mn = f->GetAnchorMin(), mx = f->GetAnchorMax();
        if (reverse) {
            set(mn, 1 - n);
            set(mx, 1);
        } else {
            set(mn, 0);
            set(mx, n);
        }
        // The fill stretches from the starting edge to the value. At n = 0.3 it spans 0 to 0.3, or
        // 0.7 to 1 when reversed.
        f->SetAnchorMin(mn);
        f->SetAnchorMax(mx);
    }
    if (RectTransform* h = GetHandleRect()) {
        Vector2 mn = h->GetAnchorMin(), mx = h->GetAnchorMax();
        float p = reverse ? 1 - n : n;
        set(mn, p);
        set(mx, p);
        // Both anchors get the same position, which makes the handle a point on the track that
        // keeps its own size along it.
        h->SetAnchorMin(mn);
        h->SetAnchorMax(mx);
    }
}

void Slider::UpdateDrag(PointerEventData& e) {
    // The track is the handle's parent, then the fill's parent, then the slider's own rectangle.
    // The handle's parent comes first because the handle's anchors are fractions of it.
    RectTransform* area = nullptr;
    if (RectTransform* h = GetHandleRect()) area = h->ParentRect();
    if (!area)
        if (RectTransform* f = GetFillRect()) area = f->ParentRect();
    if (!area) area = dynamic_cast<RectTransform*>(GetTransform());
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, dynamic_cast<Camera*>(e.pressEventCamera()), local))
        return;
    Rect r = area->GetRect();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    float size = vertical ? r.height : r.width;
    if (size <= 0) return;
    // r.x and r.y are the rectangle's lower edges in local space, so subtracting them gives a
    // distance from the edge. With r.x = -50, width 200 and local.x = 0 the fraction is 0.25. A
    // pointer beyond the track gives a value outside 0..1, which SetNormalizedValue clamps.
    float n = vertical ? (local.y - r.y) / size : (local.x - r.x) / size;
    SetNormalizedValue(reverse ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base call records the press for the tint, and comes before the check because it has no
    // such condition of its own.
    Selectable::OnPointerDown(e);
    if (e.button == PointerButton::Left && IsActiveAndEnabled() && IsInteractable()) UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button == PointerButton::Left && IsActiveAndEnabled() && IsInteractable()) UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Base<Selectable>()
        .Property("minValue", &Slider::GetMinValue, &Slider::SetMinValue, true)
        .Property("maxValue", &Slider::GetMaxValue, &Slider::SetMaxValue, true)
        .Property("wholeNumbers", &Slider::GetWholeNumbers, &Slider::SetWholeNumbers, true)
        .Property("value", &Slider::GetValue, &Slider::SetValue, true)
        .Property("normalizedValue", &Slider::GetNormalizedValue, &Slider::SetNormalizedValue)
        .Property("direction", [](Slider* s) { return static_cast<int>(s->direction); },
                  [](Slider* s, int d) { if (d >= 0 && d <= 3) s->direction = static_cast<SliderDirection>(d); }, true)
        .Property("fillRect", &Slider::GetFillRect, &Slider::SetFillRect, true)
        .Property("handleRect", &Slider::GetHandleRect, &Slider::SetHandleRect, true)
        .Property("onValueChanged", &Slider::GetOnValueChanged)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

}  // namespace engine

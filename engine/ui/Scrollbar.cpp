/*
 * Keeps a value and a handle size, both from 0 to 1, and shows them by placing the handle's
 * anchors within its parent. Pointer presses and drags run the other way, from a screen point
 * through UpdateDrag to a value. Set is where a value is clamped, stored, drawn and, if asked,
 * announced, in that order, so listeners see a handle already in place.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

RectTransform* Scrollbar::GetHandleRect() const { return dynamic_cast<RectTransform*>(handle_.Get()); }

void Scrollbar::SetHandleRect(RectTransform* r) {
    handle_ = Ref<Component>(r);
    UpdateVisuals();
}

void Scrollbar::SetSize(float s) {
    if (!std::isfinite(s)) return;
    size_ = Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
    if (!std::isfinite(v)) return;
    v = Clamp01(v);
    // Compared after clamping, so pushing on past an end raises no further events.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged_.InvokeFrom(this, value_);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = GetHandleRect();
    if (!h) return;
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // The handle travels over what its size leaves free: value 0.5 and size 0.2 give anchors 0.4
    // to 0.6.
    float start = value_ * (1 - size_);
    // Mirrors the span: a start of 0.2 with size 0.2 becomes 0.6, ending at 0.8.
    if (reverse) start = 1 - start - size_;
    Vector2 mn = h->GetAnchorMin(), mx = h->GetAnchorMax();
    (vertical ? mn.y : mn.x) = start;
    (vertical ? mx.y : mx.x) = start + size_;
    h->SetAnchorMin(mn);
    h->SetAnchorMax(mx);
}

void Scrollbar::UpdateDrag(PointerEventData& e) {
    RectTransform* area = GetHandleRect() ? GetHandleRect()->ParentRect() : nullptr;
    if (!area) area = dynamic_cast<RectTransform*>(GetTransform());
    Vector2 local;
    if (!area || !RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, dynamic_cast<Camera*>(e.pressEventCamera()), local))
        return;
    Rect r = area->GetRect();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    float len = vertical ? r.height : r.width;
    // A handle that fills the bar has no room to travel, and the division below would be by zero.
    if (len <= 0 || size_ >= 1) return;
    float n = vertical ? (local.y - r.y) / len : (local.x - r.x) / len;
    if (reverse) n = 1 - n;
    // Undoes the placement in UpdateVisuals with the handle's centre under the pointer: n 0.3 and
    // size 0.2 give (0.3 - 0.1) / 0.8 = 0.25.
    SetValue((n - size_ / 2) / (1 - size_));
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == PointerButton::Left && IsInteractable()) UpdateDrag(e);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (e.button == PointerButton::Left && IsInteractable()) UpdateDrag(e);
}

void Scrollbar::Reflect(TypeBuilder<Scrollbar>& t) {
    t.Base<Selectable>()
        .Property("value", &Scrollbar::GetValue, &Scrollbar::SetValue, true)
        .Property("size", &Scrollbar::GetSize, &Scrollbar::SetSize, true)
        .Property("direction", [](Scrollbar* s) { return static_cast<int>(s->direction); },
                  [](Scrollbar* s, int d) { if (d >= 0 && d <= 3) s->direction = static_cast<SliderDirection>(d); }, true)
        .Property("handleRect", &Scrollbar::GetHandleRect, &Scrollbar::SetHandleRect, true)
        .Property("onValueChanged", &Scrollbar::GetOnValueChanged)
        .Method("SetValueWithoutNotify", &Scrollbar::SetValueWithoutNotify);
}

}  // namespace engine

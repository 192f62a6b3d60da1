/*
 * Declares a draggable widget on top of Selectable. The two value setters share the private Set
 * and differ only in the notify flag, which is how a script can move the bar without raising the
 * change event. The direction enum is borrowed from Slider.h.
 */
#pragma once
// A scroll bar: a handle of relative `size` along a track; `value` (0..1) is where it stands.
#include "engine/input/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiEvent.h"

namespace engine {


class Scrollbar : public Selectable, public DragHandler, public InitializePotentialDragHandler {
    SPROUT_OBJECT(Scrollbar, Selectable)
public:
    float GetValue() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float GetSize() const { return size_; }
    void SetSize(float s);
    SliderDirection direction = SliderDirection::LeftToRight;
    RectTransform* GetHandleRect() const;
    void SetHandleRect(RectTransform* r);
    SliderEvent* GetOnValueChanged() { return &onValueChanged_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    // Drops the drag threshold, so that even a small movement of the handle is meant to count as
    // dragging.
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    static void Reflect(TypeBuilder<Scrollbar>& t);

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(PointerEventData& e);
    float value_ = 0, size_ = 0.2f;
    // Stored as a Component while the accessors use RectTransform, so reading it needs a cast.
    Ref<Component> handle_;
    SliderEvent onValueChanged_;
};

}  // namespace engine

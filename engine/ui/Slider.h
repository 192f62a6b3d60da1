/*
 * Declares the slider's state and the entry points that change it. Script setters and pointer
 * handlers both end in the private Set, so the range and the change event are handled in one
 * place. The normalized value is computed from the value and its bounds rather than stored, so it
 * cannot get out of step.
 */
#pragma once
// A slider: a value between minValue and maxValue (whole numbers if asked), shown by a fill
// rectangle and a handle, set by pressing or dragging along it.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {


// The numbers are part of the reflected interface: the direction property passes them as integers
// and accepts 0 to 3.
enum class SliderDirection : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public DragHandler, public InitializePotentialDragHandler {
    SPROUT_OBJECT(Slider, Selectable)
public:
    float GetValue() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float GetMinValue() const { return min_; }
    void SetMinValue(float v);
    float GetMaxValue() const { return max_; }
    void SetMaxValue(float v);
    bool GetWholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool w);
    float GetNormalizedValue() const;
    void SetNormalizedValue(float n);
    // A plain field, so assigning it moves nothing by itself; the rectangles follow at the next
    // UpdateVisuals, for example from SetValue.
    SliderDirection direction = SliderDirection::LeftToRight;
    RectTransform* GetFillRect() const;
    void SetFillRect(RectTransform* r);
    RectTransform* GetHandleRect() const;
    void SetHandleRect(RectTransform* r);
    SliderEvent* GetOnValueChanged() { return &onValueChanged_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    static void Reflect(TypeBuilder<Slider>& t);

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(PointerEventData& e);
    // min_ may exceed max_; Set sorts the two before clamping.
    float value_ = 0, min_ = 0, max_ = 1;
    bool whole_ = false;
    Ref<Component> fill_, handle_;
    SliderEvent onValueChanged_;
};

}  // namespace engine

#pragma once
// Base of the widgets: interactable or not (also through canvas groups), and a colour tint
// of its target graphic for the normal, highlighted, pressed and disabled states.
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler {
    SPROUT_OBJECT(Selectable, Component)
public:
    bool GetInteractable() const { return interactable_; }
    void SetInteractable(bool v);
    // Interactable here and in every canvas group above.
    bool IsInteractable() const;
    Graphic* GetTargetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = Ref<Graphic>(g); }
    bool colorTint = true;  // the transition: tint the target graphic (else none)
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool IsPressed() const { return pressed_; }
    bool IsHighlighted() const { return hovered_; }

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect() override {}
    void OnDeselect() override {}

    static void Reflect(TypeBuilder<Selectable>& t);

protected:
    void OnCreate() override;
    void OnEnable() override { UpdateTint(); }
    void OnDisable() override;
    void UpdateTint();

private:
    bool interactable_ = true;
    bool hovered_ = false;
    bool pressed_ = false;
    Ref<Graphic> targetGraphic_;
};

}  // namespace engine

/*
 * Turns pointer events and interactability into one tint on a target graphic. The handlers just
 * record the hovered and pressed flags, and UpdateTint then derives the colour from those flags
 * afresh. Whatever changes a flag must therefore call UpdateTint afterwards.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Node.h"
#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Selectable::OnCreate() {
    // A target that was set beforehand is kept; otherwise the graphic on the same node is taken.
    if (!targetGraphic_.WasSet()) targetGraphic_ = Ref<Graphic>(GetNode()->GetComponent<Graphic>());
}

void Selectable::OnDisable() {
    // Without this reset, a widget disabled while pressed would show the pressed colour again when
    // OnEnable recomputes the tint.
    hovered_ = pressed_ = false;
    UpdateTint();
}

void Selectable::SetInteractable(bool v) {
    interactable_ = v;
    UpdateTint();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::InteractableAt(GetNode()); }

void Selectable::UpdateTint() {
    Graphic* g = targetGraphic_.Get();
    if (!g) return;
    if (!colorTint) {
        g->stateTint = Color::White();
        return;
    }
    // The order is the priority: disabled beats pressed, and pressed beats hovered. A pointer that
    // leaves while the button is held clears hovered_, yet the pressed colour stays until the
    // release.
    if (!IsInteractable()) g->stateTint = disabledColor;
    else if (pressed_) g->stateTint = pressedColor;
    else if (hovered_) g->stateTint = highlightedColor;
    else g->stateTint = normalColor;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    UpdateTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    UpdateTint();
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    pressed_ = true;
    UpdateTint();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    pressed_ = false;
    UpdateTint();
}

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.Base<Component>()
        .Property("interactable", &Selectable::GetInteractable, &Selectable::SetInteractable, true)
        .Property("targetGraphic", &Selectable::GetTargetGraphic, &Selectable::SetTargetGraphic, true)
        .Field("colorTint", &Selectable::colorTint)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Method("IsInteractable", &Selectable::IsInteractable);
}

}  // namespace engine

/*
 * Turns a left click into a call of the button's listeners while it is active, enabled and
 * interactable, and reflects the event as onClick.
 */
#include "engine/ui/Button.h"

#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    onClick_.InvokeFrom(this);
}

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Base<Selectable>().Property("onClick", &Button::GetOnClick);
}

}  // namespace engine

/*
 * Keeps an on/off state in step with its graphic, its listeners and an optional group. Clicks and
 * script setters go through Set, which asks the group before switching off and tells it after
 * switching on. Membership follows the enabled state: a toggle registers in OnEnable and leaves in
 * OnDisable, so a disabled one neither blocks nor changes the others.
 */
#include "engine/ui/Toggle.h"

#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ToggleGroup* Toggle::GetGroup() const { return group_.Get(); }

void Toggle::SetGroup(ToggleGroup* g) {
    // Leaves the old group first, so the toggle is never listed in two.
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    group_ = Ref<ToggleGroup>(g);
    if (g && IsActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = Ref<Graphic>(g);
    ShowGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) {
        g->RegisterToggle(this);
        // Joining while on switches the others off without events, unlike SetGroup, which does
        // notify.
        if (isOn_) g->NotifyToggleOn(this, false);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group_.Get();
    // The last toggle on in a group that must keep one on stays on.
    if (!on && g && IsActiveAndEnabled() && !g->allowSwitchOff && !g->OthersOn(this)) return;
    // Stored before the group is told, so listeners of the toggles going off already see this one
    // on. Their events come before this toggle's own.
    isOn_ = on;
    if (on && g && IsActiveAndEnabled()) g->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify) onValueChanged_.InvokeFrom(this, isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    Set(!isOn_, true);
}

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.Base<Selectable>()
        .Property("isOn", &Toggle::GetIsOn, &Toggle::SetIsOn, true)
        .Property("group", &Toggle::GetGroup, &Toggle::SetGroup, true)
        .Property("graphic", &Toggle::GetGraphic, &Toggle::SetGraphic, true)
        .Property("onValueChanged", &Toggle::GetOnValueChanged)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

}  // namespace engine

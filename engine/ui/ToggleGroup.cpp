/*
 * Keeps a list of registered toggles and switches the others off when one goes on. It works on
 * their private state as a friend, writing isOn_ and refreshing the graphic directly, because
 * Toggle::Set would consult the group again and could refuse. The queries look at registered
 * toggles, so disabled ones, which unregister themselves, do not count.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (auto& r : toggles_)
        if (r.Get() == t) return;
    // Clears references whose toggle is gone, so the list does not grow with dead entries.
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // Iterates over a copy, as a listener may enable, disable or regroup toggles and so change
    // toggles_ during the loop.
    auto list = toggles_;
    for (auto& r : list)
        if (Toggle* t = r.Get(); t && t != on && t->isOn_) {
            t->isOn_ = false;
            t->ShowGraphic();
            if (notify) t->onValueChanged_.InvokeFrom(t, false);
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (auto& r : toggles_)
        if (r && r->isOn_) return true;
    return false;
}

bool ToggleGroup::OthersOn(const Toggle* t) const {
    for (auto& r : toggles_)
        if (r && r.Get() != t && r->isOn_) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (r && r->isOn_) out.push_back(r.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    auto list = toggles_;
    for (auto& r : list)
        if (Toggle* t = r.Get(); t && t->isOn_) {
            // Bypasses the keep-one-on check, so this empties the group even when allowSwitchOff
            // is false.
            t->isOn_ = false;
            t->ShowGraphic();
            if (notify) t->onValueChanged_.InvokeFrom(t, false);
        }
}

void ToggleGroup::Reflect(TypeBuilder<ToggleGroup>& t) {
    t.Base<Component>()
        .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
        .Method("AnyTogglesOn", &ToggleGroup::AnyTogglesOn)
        .Method("SetAllTogglesOff", [](ToggleGroup* g) { g->SetAllTogglesOff(true); })
        .Method("RegisterToggle", &ToggleGroup::RegisterToggle)
        .Method("UnregisterToggle", &ToggleGroup::UnregisterToggle)
        .Method("ActiveToggles", [](ToggleGroup* g) {
            ValueList list;
            for (Toggle* t : g->ActiveToggles()) list.emplace_back(static_cast<Object*>(t));
            return Value(std::move(list));
        });
}

}  // namespace engine

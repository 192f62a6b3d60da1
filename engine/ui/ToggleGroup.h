#pragma once
// At most one toggle of the group is on; with allowSwitchOff false, exactly one stays on once
// one has been turned on.
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Value.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
    SPROUT_OBJECT(ToggleGroup, Component)
public:
    bool allowSwitchOff = false;
    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // `t` turned on: every other toggle of the group goes off.
    void NotifyToggleOn(Toggle* t, bool notify = true);
    bool AnyTogglesOn() const;
    bool OthersOn(const Toggle* t) const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    static void Reflect(TypeBuilder<ToggleGroup>& t);

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine

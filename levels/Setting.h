#pragma once
// Shows the settings panel: hides MainUi, shows SettingUi.
#include "engine/core/Node.h"
#include "levels/NavButton.h"

class Setting : public NavButton {
    SPROUT_OBJECT(Setting, NavButton)
public:
    engine::Ref<engine::Node> MainUi, SettingUi;
    void Act() override;
    static void Reflect(engine::TypeBuilder<Setting>& t);
};

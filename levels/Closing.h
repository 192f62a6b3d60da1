#pragma once
// Back from the settings: shows MainUi, hides SettingUi.
#include "engine/core/Node.h"
#include "levels/NavButton.h"

class Closing : public NavButton {
    SPROUT_OBJECT(Closing, NavButton)
public:
    engine::Ref<engine::Node> MainUi, SettingUi;
    void Act() override;
    static void Reflect(engine::TypeBuilder<Closing>& t);
};

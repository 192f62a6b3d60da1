#pragma once
// Leaves the game: hides MainUi, shows ExitingUi and asks the application to quit.
#include "engine/core/Node.h"
#include "levels/NavButton.h"

class Exiting : public NavButton {
    SPROUT_OBJECT(Exiting, NavButton)
public:
    engine::Ref<engine::Node> MainUi, ExitingUi;
    void Act() override;
    static void Reflect(engine::TypeBuilder<Exiting>& t);
};

#pragma once
// Back to the menu: clears FinishUi.isFinish and loads the scene with build index 0.
#include "engine/core/Node.h"
#include "levels/NavButton.h"

class MenuBtn : public NavButton {
    SPROUT_OBJECT(MenuBtn, NavButton)
public:

    void Act() override;
    static void Reflect(engine::TypeBuilder<MenuBtn>& t);
};

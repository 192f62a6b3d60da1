#pragma once
// Plays again: clears FinishUi.isFinish and loads the scene with build index SceneIndex.
#include "engine/core/Node.h"
#include "levels/NavButton.h"

class ReloadBtn : public NavButton {
    SPROUT_OBJECT(ReloadBtn, NavButton)
public:
    int SceneIndex = 0;
    void Act() override;
    static void Reflect(engine::TypeBuilder<ReloadBtn>& t);
};

#pragma once
// On to the next scene: clears FinishUi.isFinish and loads the scene with build index SceneIndex.
#include "engine/core/Node.h"
#include "levels/NavButton.h"

class ForwardBtn : public NavButton {
    SPROUT_OBJECT(ForwardBtn, NavButton)
public:
    int SceneIndex = 0;
    void Act() override;
    static void Reflect(engine::TypeBuilder<ForwardBtn>& t);
};

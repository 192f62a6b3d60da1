/*
 * Clears the static finish flag before asking for scene 0, because a static outlives the scene
 * change.
 */
#include "levels/MenuBtn.h"

#include "engine/reflect/TypeBuilder.h"
#include "levels/FinishUi.h"
#include "levels/LevelScenes.h"
void MenuBtn::Act() {
    FinishUi::isFinish = false;
    LevelScenes::LoadScene(0);
}

void MenuBtn::Reflect(engine::TypeBuilder<MenuBtn>& t) {
    t.Base<NavButton>();
}

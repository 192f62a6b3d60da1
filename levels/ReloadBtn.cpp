/*
 * Clears the static finish flag before asking for the scene, so the flag is already false when the
 * load is requested.
 */
#include "levels/ReloadBtn.h"

#include "engine/reflect/TypeBuilder.h"
#include "levels/FinishUi.h"
#include "levels/LevelScenes.h"
void ReloadBtn::Act() {
    FinishUi::isFinish = false;
    LevelScenes::LoadScene(SceneIndex);
}

void ReloadBtn::Reflect(engine::TypeBuilder<ReloadBtn>& t) {
    t.Base<NavButton>().Field("SceneIndex", &ReloadBtn::SceneIndex, "Build index of the scene loaded");
}

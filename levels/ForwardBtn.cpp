/*
 * Clears the static finish flag before loading, as it would outlive the scene and set off a
 * FinishUi in the next one.
 */
#include "levels/ForwardBtn.h"

#include "engine/reflect/TypeBuilder.h"
#include "levels/FinishUi.h"
#include "levels/LevelScenes.h"
void ForwardBtn::Act() {
    FinishUi::isFinish = false;
    LevelScenes::LoadScene(SceneIndex);
}

void ForwardBtn::Reflect(engine::TypeBuilder<ForwardBtn>& t) {
    t.Base<NavButton>().Field("SceneIndex", &ForwardBtn::SceneIndex, "Build index of the scene loaded");
}

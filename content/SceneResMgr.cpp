/*
 * Registers the two asset lists with the reflection system under their member names.
 */
#include "content/SceneResMgr.h"

#include "engine/reflect/TypeBuilder.h"

void SceneResMgr::Reflect(engine::TypeBuilder<SceneResMgr>& t) {
    t.Base<engine::Component>().Field("sprList", &SceneResMgr::sprList).Field("texList", &SceneResMgr::texList);
}

#pragma once
// Holds the sprites and textures a scene lists, so they stay in use while the scene is open.
// No behaviour of its own.
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SceneResMgr : public engine::Component {
    SPROUT_OBJECT(SceneResMgr, engine::Component)
public:
    std::vector<engine::Ref<engine::Sprite>> sprList;
    std::vector<engine::Ref<engine::Texture2D>> texList;
    static void Reflect(engine::TypeBuilder<SceneResMgr>& t);
};

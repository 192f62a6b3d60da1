#pragma once
// Holds the sprites and textures a scene lists, so they stay in use while the scene is open.
// No behaviour of its own.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

class SceneResMgr : public engine::Component {
    SPROUT_OBJECT(SceneResMgr, engine::Component)
public:
    std::vector<engine::Ref<engine::Sprite>> sprList;
    std::vector<engine::Ref<engine::Texture>> texList;
    static void Reflect(engine::TypeBuilder<SceneResMgr>& t);
};

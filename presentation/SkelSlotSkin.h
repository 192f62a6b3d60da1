#pragma once
// Puts a picture from the content (a photo, a child's drawing) onto one mesh slot of the
// skeleton on the same node.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/skeletal/SkeletonSprite.h"

class SkelSlotSkin : public engine::Component {
    SPROUT_OBJECT(SkelSlotSkin, engine::Component)
public:
    // The slot named `slot` shows `tex` through a copy of its mesh attachment; nothing for a
    // slot that shows no mesh.
    void Change(const std::string& slot, engine::Texture* tex);

    engine::Ref<engine::Material> material;
    engine::Ref<engine::skeletal::SkeletonSprite> ske;
    engine::Ref<engine::Material> m;

    static void Reflect(engine::TypeBuilder<SkelSlotSkin>& t);

private:
    std::shared_ptr<engine::Material> made_;
};

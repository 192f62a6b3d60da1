#pragma once
// Three seconds after it first runs, puts `texture` onto slot `slot` of the skeleton on the
// same node (as SkelSlotSkin.Change does), keeping the new material in `m`.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

class SkelChangeSkin : public engine::Component {
    SPROUT_OBJECT(SkelChangeSkin, engine::Component)
public:
    engine::Ref<engine::Material> material;
    engine::Ref<engine::Texture> texture;
    engine::Ref<engine::Sprite> sprite;  // informational
    std::string slot = "Lleg";
    engine::Ref<engine::Material> m;

    // Puts the texture on the slot now.
    void Apply();
    static void Reflect(engine::TypeBuilder<SkelChangeSkin>& t);

protected:
    void OnStart() override;

private:
    std::shared_ptr<engine::Material> made_;
};

// Clips drive the real sprite renderer by its field names: colour, alpha and sprite keys.
#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animation.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// Ownership stays in the vector, and the clip gets raw pointers from it, so the vector has to
// outlive the clip's playback. Lookup goes by sprite name and ignores the bundle argument.
class SpriteAssets : public AssetResolver {
public:
    std::vector<std::shared_ptr<Sprite>> sprites;
    Object* ResolveAsset(std::string_view, std::string_view asset, std::string& error) override {
        for (auto& s : sprites)
            if (s->GetName() == asset) return s.get();
        error = "no sprite";
        return nullptr;
    }
};

TEST(SpriteClipTest, ColourAlphaAndSpriteKeysReachTheRenderer) {
    World::Reset();
    RegisterCoreTypes(TypeRegistry::Get());
    RegisterRenderTypes(TypeRegistry::Get());
    RegisterAnimTypes(TypeRegistry::Get());
    // Two frames of 0.25 s land exactly on the clip's halfway point.
    World::Get().SetClock(std::make_unique<VirtualClock>(0.25));
    InstallAnimation(World::Get());
    SpriteAssets assets;
    for (const char* n : {"open", "shut"}) {
        auto s = std::make_shared<Sprite>();
        s->SetName(n);
        assets.sprites.push_back(s);
    }
    std::string error;
    auto clip = AnimationClip::FromJson(R"({"wrapMode": "once", "curves": [
        {"property": "color", "keys": [{"time": 0, "value": [1, 1, 1, 1]}, {"time": 1, "value": [0, 0.5, 1, 1]}]},
        {"property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
        {"property": "sprite", "keys": [{"time": 0, "value": {"asset": "open"}}, {"time": 0.5, "value": {"asset": "shut"}}]}
      ]})", "blink", &assets, &error);
    ASSERT_TRUE(clip) << error;
    Node* n = Node::Create("eye");
    auto* r = n->AddComponent<SpriteRenderer>();
    auto* anim = n->AddComponent<Animation>();
    anim->AddClip(clip);
    anim->Play("blink");
    // No frame has run yet, so Play itself has to apply the keys at time 0.
    EXPECT_EQ(r->GetSprite(), assets.sprites[0].get());
    World::Get().Frame();
    World::Get().Frame();  // 0.5 s
    // Halfway through, red is 0.5 and green, going from 1 to 0.5, is 0.75. The colour keys hold
    // alpha at 1, so 0.5 has to come from the separate alpha curve.
    EXPECT_EQ(r->color, Color(0.5f, 0.75f, 1, 0.5f));
    // Sprites cannot be blended: "shut" takes over at its own key time, 0.5.
    EXPECT_EQ(r->GetSprite(), assets.sprites[1].get());
    World::Reset();
}

}  // namespace

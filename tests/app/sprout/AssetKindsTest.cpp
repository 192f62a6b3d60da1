// The app's registration makes clip and animator files assets that bundles can ship.
#include <gtest/gtest.h>

#include "app/sprout/App.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetFactory.h"

namespace {

using namespace engine;

// Guards against ".anim.json" and ".controller.json" loading as plain text in content.
TEST(AssetKindsTest, ClipsAndControllersAreAssetKinds) {
    sprout::RegisterAllTypes();
    EXPECT_EQ(AssetFactory::KindOf("anims/Walk.anim.json"), AssetKind::Custom);
    EXPECT_EQ(AssetFactory::KindOf("Hero.controller.json"), AssetKind::Custom);
    std::string error;
    auto clip = AssetFactory::Create("anims/Walk.anim.json",
                                     R"({ "length": 1, "curves": [ { "property": "position",
                                          "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 1, 0] } ] } ] })",
                                     nullptr, error);
    ASSERT_TRUE(clip) << error;
    auto* c = dynamic_cast<AnimationClip*>(clip.asset.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetName(), "Walk");
    EXPECT_FLOAT_EQ(c->GetLength(), 1.f);
    auto ctrl = AssetFactory::Create("Hero.controller.json", R"({ "states": [ { "name": "idle" } ] })",
                                     nullptr, error);
    ASSERT_TRUE(ctrl) << error;
    EXPECT_NE(dynamic_cast<AnimatorController*>(ctrl.asset.get()), nullptr);
    // A broken clip is an error, not a text asset.
    EXPECT_FALSE(AssetFactory::Create("Bad.anim.json", "[1, 2", nullptr, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace

// The demo character drawn headless by the renderer at fixed animation times and compared with
// committed pictures: idle (breathing, blinking), wave, jump, the second skin, a mask and the
// skeleton colour. Each also checks a pixel or two by value.
#include "tests/engine/render/RenderFixture.h"

#include <fstream>
#include <sstream>

#include "engine/reflect/SceneLoader.h"
#include "engine/render/SpriteMask.h"
#include "engine/skeletal/SkelState.h"
#include "engine/skeletal/SkeletalTypes.h"
#include "engine/skeletal/SkeletonLoader.h"
#include "engine/skeletal/SkeletonSprite.h"
#include "engine/input/InputTypes.h"
#include "engine/ui/UiTypes.h"

using namespace engine;
using namespace engine::skeletal;
using namespace engine::test;

namespace {

// Resolves the page picture from the build's converted demo art.
class SkelGoldenArt : public AssetResolver {
public:
    Object* ResolveAsset(std::string_view, std::string_view asset, std::string& error) override {
        std::string path = std::string(SPROUT_DEMO_ART) + "/demo/hall/" + std::string(asset) + ".png";
        Bitmap b = Bitmap::LoadFile(path, &error);
        if (b.Empty()) return nullptr;
        texture = std::make_unique<Texture>(std::move(b));
        return texture.get();
    }
    std::unique_ptr<Texture> texture;
};

class SkelGoldenTest : public RenderFixture {
protected:
    void SetUp() override {
        StartScreen(160, 120);
        RegisterInputTypes(TypeRegistry::Get());
        RegisterUiTypes(TypeRegistry::Get());
        RegisterSkeletalTypes(TypeRegistry::Get());
        InstallSkeletal(World::Get());
        std::ifstream in(std::string(SPROUT_SOURCE_DIR) + "/demo/content/demo/hall/hero.skel.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto data = SkeletonLoader::Load(text.str(), "hero.skel.json", &art, error);
        if (!data) {
            if (error.find("no picture") != std::string::npos) GTEST_SKIP() << "the demo art was not converted: " << error;
            FAIL() << error;
        }
        asset = std::make_shared<SkeletonAsset>(data);
        MakeCamera(1.2f, Color(0.96f, 0.93f, 0.82f));  // 50 px per world unit: 2 skeleton units a pixel
        Node* n = Node::Create("hero");
        n->GetTransform()->SetPosition({0, -1.1f, 0});
        hero = n->AddComponent<SkeletonSprite>();
        hero->pixelsPerUnit = 100;
        hero->Instance().initialSkinName = "blue";
        hero->SetSkeletonData(asset.get());
        hero->Initialize();
    }
    // The pose of `name` at `time` seconds.
    Bitmap PoseAt(const char* name, float time, bool loop = true) {
        TrackEntry* e = hero->GetState()->SetAnimation(0, name, loop);
        e->trackTime = time;
        hero->Instance().timeScale = 0;
        return Frame();
    }
    SkelGoldenArt art;
    std::shared_ptr<SkeletonAsset> asset;
    SkeletonSprite* hero = nullptr;
};

TEST_F(SkelGoldenTest, IdleBreathesAndBlinks) {
    Bitmap open = PoseAt("idle", 1.0f);
    EXPECT_EQ(Px(open, 80, 75) >> 8, 0x4a7bd0u);  // the blue body
    ExpectGolden(open, "skel_hero_idle");
    Bitmap shut = PoseAt("idle", 1.85f);
    ExpectGolden(shut, "skel_hero_blink");
    EXPECT_GT(Bitmap::CountDifferent(open, shut, 3), 0);
}

TEST_F(SkelGoldenTest, WaveAndJump) {
    Bitmap wave = PoseAt("wave", 0.3f, false);
    ExpectGolden(wave, "skel_hero_wave");
    Bitmap jump = PoseAt("jump", 0.4f, false);
    ExpectGolden(jump, "skel_hero_jump");
    // At the top of the jump the feet are 60 units (30 px) up: where they stood is background.
    EXPECT_EQ(Px(jump, 80, 110), Color(0.96f, 0.93f, 0.82f).ToRGBA32());
}

TEST_F(SkelGoldenTest, SecondSkinColourAndMask) {
    ASSERT_TRUE(hero->GetSkeleton()->SetSkin("red"));
    hero->SetColor({1, 1, 1, 0.5f});
    Bitmap red = PoseAt("idle", 0.f);
    EXPECT_NE(Px(red, 80, 75) >> 8, 0x4a7bd0u);
    ExpectGolden(red, "skel_hero_red_half");
    // Visible only inside a mask over the top half of the screen.
    hero->SetColor(Color::White());
    Node* maskNode = Node::Create("mask");
    maskNode->GetTransform()->SetPosition({0, 0.6f, 0});
    maskNode->AddComponent<SpriteMask>()->SetSprite(MakeSprite(Solid({1, 1, 1}, 16), 16 / 1.2f));
    hero->maskInteraction = MaskInteraction::VisibleInsideMask;
    Bitmap masked = Frame();
    ExpectGolden(masked, "skel_hero_masked");
    EXPECT_EQ(Px(masked, 80, 75), Color(0.96f, 0.93f, 0.82f).ToRGBA32());  // the body is below the mask
}

}  // namespace

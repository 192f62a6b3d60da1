// The demo's bundle set, packed by the build, brought into the hotfix folder from a file://
// content network, then opened through the bundle cache: a scene, a template, a picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "boot/LocalStorage.h"
#include "boot/Platform.h"
#include "boot/PlatformConfig.h"
#include "content/ApiServer.h"
#include "content/AssetManager.h"
#include "content/ConfigManager.h"
#include "content/RemoteBundleManager.h"
#include "content/VersionConfig.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/core/Application.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestLoop.h"

namespace fs = std::filesystem;
using test_support::ReadAll;

namespace {

// Lets the frame loop drive the download queue: on each Input phase it calls the manager's Update.
// The phase argument is ignored because the system is added for that phase alone.
struct QueueTick : engine::FrameSystem {
    void RunPhase(engine::FramePhase) override { RemoteBundleManager::Instance().Update(); }
};

TEST(DemoUpdate, TheDemoSetUpdatesFromAFileContentNetworkAndItsScenesOpen) {
    const std::string cdn = std::string(SPROUT_DEMO_CDN);
    ASSERT_TRUE(fs::exists(cdn + "/PC/StreamingAssets/hall/Version.txt")) << "the build packs the demo";
    test_support::TempDir data, assets;
    test_support::ResetWorld();
    // The world is given a pointer to this local object, so the ResetWorld at the end of the test
    // has to come while it is still alive.
    QueueTick tick;
    engine::World::Get().AddSystem(engine::FramePhase::Input, &tick);
    engine::RegisterCoreTypes(engine::TypeRegistry::Get());
    engine::RegisterRenderTypes(engine::TypeRegistry::Get());
    engine::RegisterAudioTypes(engine::TypeRegistry::Get());
    engine::RegisterAssetTypes(engine::TypeRegistry::Get());
    // Downloads and configuration go to two temporary folders, so the run starts with no bundles
    // on disk and leaves nothing in real user data.
    engine::Application::SetPersistentDataPath(data.Path());
    engine::Application::SetAssetsPath(assets.Path());
    LocalStorage::Instance().ClearAll();
    ApiServer::ResetForTests();
    ConfigManager::Instance().ResetForTests();
    Platform::ResetForTests();
    PlatformConfig::Set(nullptr);
    RemoteBundleManager::Instance().ResetForTests();
    const std::string root = "file://" + cdn;
    // Both entries name the same content address, so the test does not depend on which one
    // ApiServer picks. It has to be written before ApiServer::Load.
    assets.Write("Config/service.json", R"({"cn":{"cdn":")" + root + R"(","api":"x"},"en":{"cdn":")" + root + R"(","api":"x"}})");
    ApiServer::Load();

    auto update = RemoteBundleManager::Instance().LoadBundleSet("hall", 0);
    // The set must be complete before the files below are compared; 20 is a longer limit than the
    // default used for opening a bundle.
    ASSERT_TRUE(test_support::Await(update, 20));
    auto remote = VersionConfig::FromJson(ReadAll(cdn + "/PC/StreamingAssets/hall/Version.txt"));
    ASSERT_TRUE(remote);
    // The stored file is compared with the parsed version written out again, not with the raw
    // bytes, so this also checks that ToJson gives the form that is stored.
    EXPECT_EQ(ReadAll(data.File("game/hall/Version.txt")), remote->ToJson());
    ASSERT_EQ(remote->FileInfoDict.size(), 2u);
    for (auto& [key, info] : remote->FileInfoDict) EXPECT_EQ(fs::file_size(data.File("game/" + key)), static_cast<uintmax_t>(info.Size));

    AssetManager* am = AssetManager::Instance();
    auto load = am->LoadBundle("hall/ui", true);
    ASSERT_TRUE(test_support::Await(load));
    // GetAsset returns a general asset; the cast fails the test when the bundle holds the name
    // under another type.
    auto* menu = dynamic_cast<engine::SceneAsset*>(am->GetAsset("hall/ui", "Menu"));
    ASSERT_TRUE(menu);
    // The asset manager is passed in so that the scene can find the assets it refers to.
    auto scene = menu->Build(am);
    ASSERT_TRUE(scene);
    engine::Scene* opened = engine::World::Get().Scenes().Add(std::move(scene));
    ASSERT_TRUE(opened->FindRoot("Panel"));
    EXPECT_TRUE(opened->FindRoot("Panel")->Find("Play"));
    auto* star = dynamic_cast<engine::TemplateAsset*>(am->GetAsset("hall/ui", "Star"));
    ASSERT_TRUE(star);
    EXPECT_TRUE(star->Instantiate());
    auto* logo = dynamic_cast<engine::Sprite*>(am->GetAsset("hall/ui", "logo"));
    ASSERT_TRUE(logo);
    ASSERT_TRUE(logo->GetTexture());
    EXPECT_EQ(logo->GetTexture()->Width(), 8);
    // The pointers are compared: the texture asked for by name must be the very object the sprite
    // uses, not a second copy.
    EXPECT_EQ(am->GetAsset("hall/ui", "logo#texture"), logo->GetTexture());
    auto* click = dynamic_cast<engine::AudioClip*>(am->GetAsset("hall/sound", "click"));
    ASSERT_TRUE(click);
    EXPECT_EQ(click->GetFormat(), engine::AudioFormat::Wav);

    // Up to date now: a second run checks and downloads nothing.
    RemoteBundleManager::Instance().ResetForTests();
    // The files from the first run are still in the data folder, so this pass meets a set that is
    // already current.
    auto again = RemoteBundleManager::Instance().LoadBundleSet("hall", 0);
    EXPECT_TRUE(test_support::Await(again, 20));
    EXPECT_EQ(RemoteBundleManager::Instance().QueuedCount(), 0);

    // The managers and stores are shared by the whole test process, so what this test loaded and
    // set is cleared before the next one.
    am->UnloadBundle("hall/ui");
    am->UnloadAllBundle(true);
    engine::AssetStore::Get().Reset();
    ApiServer::ResetForTests();
    RemoteBundleManager::Instance().ResetForTests();
    test_support::ResetWorld();
}

}  // namespace

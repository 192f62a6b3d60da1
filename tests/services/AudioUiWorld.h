/*
 * Gives each test its own engine world and clears the shared state before and after it, so nothing
 * set in one test reaches the next. SetUp registers the types, resets the singletons and then
 * starts clock, presentation, audio, log capture and the Lua environment, in that order. A test
 * puts assets in with AddClip or AddTemplate, runs script code with Run, moves virtual time with
 * Frames or RunUntil, and reads results back through Now and Logged. The bundle cache is handed
 * plain pointers, while the fixture's own vectors keep shared ownership of the same assets.
 */
#pragma once
// A world for the audio, UI and language services: a virtual clock of 50 frames per second,
// the silent audio backend, a run environment component (delayed calls), the shared Lua
// environment, headless presentation, captured log lines, and assets put straight into the
// bundle cache (clips made from WAV bytes, templates built in code).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/LocalStorage.h"
#include "boot/RunEnv.h"
#include "content/AssetManager.h"
#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Clock.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "engine/lua/LuaEnv.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/UiTypes.h"
#include "script/LuaCall.h"
#include "script/ScriptTypes.h"
#include "services/ServiceTypes.h"
#include "tests/support/SceneSteps.h"

namespace audioui_test {

class AudioUiWorld : public ::testing::Test {
protected:
    // Seconds per frame: 1 / 0.02 = 50 frames a second, so a wait of 0.5 s takes 25 frames.
    static constexpr double kStep = 0.02;

    void SetUp() override {
        auto& r = engine::TypeRegistry::Get();
        engine::RegisterCoreTypes(r);
        engine::RegisterAssetTypes(r);
        engine::RegisterPlatformTypes(r);
        engine::RegisterInputTypes(r);
        engine::RegisterRenderTypes(r);
        engine::RegisterUiTypes(r);
        engine::RegisterTweenTypes(r);
        engine::RegisterAudioTypes(r);
        engine::RegisterAnimTypes(r);
        RegisterBootTypes(r);
        RegisterServiceTypes(r);
        RegisterScriptTypes(r);
        // These resets run again in TearDown. Doing them here too covers state left by a test that
        // used another fixture in the same process.
        engine::World::Reset();
        RunEnv::ResetForTests();
        LuaCall::ResetForTests();
        LocalStorage::Instance().ClearAll();
        engine::World::Get().SetClock(std::make_unique<engine::VirtualClock>(kStep));
        engine::PresentationOptions o;
        o.headless = true;
        o.width = 400;
        o.height = 200;
        o.readPlatformEvents = false;
        // On failure the assertion leaves SetUp at once; googletest then skips the test body but
        // still calls TearDown.
        ASSERT_TRUE(engine::Presentation::Start(o));
        engine::AudioSystem::Install(engine::World::Get(), engine::AudioBackendKind::Silent);
        // Added only now, so Logged sees nothing that the steps above wrote.
        log = std::make_shared<engine::CaptureSink>();
        engine::Log::AddSink(log);
        engine::Node* env = engine::Node::Create("RunEnv");
        env->AddComponent<RunEnv>();
        lua().RefreshTypes();
    }

    void TearDown() override {
        engine::Presentation::Stop();
        engine::World::Reset();
        engine::Input::State().Reset();
        RunEnv::ResetForTests();
        LuaCall::ResetForTests();
        LocalStorage::Instance().ClearAll();
        // Removed last, so lines logged while the world goes down still reach the sink.
        engine::Log::RemoveSink(log);
    }

    // Asks RunEnv on each call instead of keeping a reference, because a test may reset RunEnv
    // halfway through.
    static engine::LuaEnv& lua() { return RunEnv::GetLuaEnv(); }
    // A chunk that ends in a return hands its value to the test; this is how tests read Lua
    // globals.
    engine::Value Run(std::string_view code) { return lua().DoString(code, "test"); }

    void Frames(int n) { test_support::StepFrames(n); }
    // Runs frames until `seconds` of game time have passed since the world started.
    void RunUntil(double seconds) { test_support::StepUntil(seconds); }
    static double Now() { return engine::Time::time(); }

    // A silent mono WAV clip of `seconds`, put into the cache of bundle `pack` (lower case, as
    // the asset lookup asks for it) under `name`.
    engine::AudioClip* AddClip(const std::string& pack, const std::string& name, double seconds) {
        auto clip = MakeClip(name, seconds);
        Cache(pack, name, clip.get());
        clips.push_back(clip);
        return clip.get();
    }
    static std::shared_ptr<engine::AudioClip> MakeClip(const std::string& name, double seconds) {
        const uint32_t rate = 8000;
        // Adding 0.5 rounds to the nearest frame: 0.5 s gives 4000.5, cut to 4000. Without it a
        // product just under a whole number would lose a frame.
        const uint32_t frames = static_cast<uint32_t>(seconds * rate + 0.5);
        std::vector<uint8_t> b;
        // WAV numbers are little-endian, lowest byte first: 8000 is 0x1F40 and goes out as 40 1F
        // 00 00.
        auto put32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        auto put16 = [&](uint16_t v) {
            b.push_back(static_cast<uint8_t>(v));
            b.push_back(static_cast<uint8_t>(v >> 8));
        };
        // Copies exactly four characters and no terminator, which is why "fmt " needs its trailing
        // space.
        auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
        tag("RIFF");
        // The RIFF size leaves out the first 8 bytes: 36 header bytes plus 2 per frame, so 4000
        // frames give 8036.
        put32(36 + frames * 2);
        tag("WAVE");
        tag("fmt ");
        // A 16-byte format block: PCM, one channel, the rate, bytes per second (8000 * 2 = 16000),
        // 2 bytes per frame, 16 bits per sample.
        put32(16);
        put16(1);
        put16(1);
        put32(rate);
        put32(rate * 2);
        put16(2);
        put16(16);
        tag("data");
        put32(frames * 2);
        b.insert(b.end(), static_cast<size_t>(frames) * 2, 0);
        std::string error;
        auto clip = engine::AudioClip::FromBytes(name, std::move(b), "wav", &error);
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. A null clip is still returned.
        EXPECT_TRUE(clip) << error;
        return clip;
    }
    // A template whose root is `root`, cached in bundle `pack` under `name`.
    engine::TemplateAsset* AddTemplate(const std::string& pack, const std::string& name, std::unique_ptr<engine::Node> root) {
        auto asset = std::make_shared<engine::TemplateAsset>(std::move(root));
        asset->SetName(name);
        Cache(pack, name, asset.get());
        templates.push_back(asset);
        return asset.get();
    }
    static void Cache(const std::string& pack, const std::string& name, engine::Object* asset) {
        // The names are used exactly as given, with no change of case here.
        AssetManager::Instance()->BuildBundleCacheData(pack).Cache[name] = engine::Ref<engine::Object>(asset);
    }

    bool Logged(std::string_view part) const { return log->Contains(part); }

    // Members are destroyed after TearDown, so the assets outlive the world that used them.
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    std::vector<std::shared_ptr<engine::TemplateAsset>> templates;
    std::shared_ptr<engine::CaptureSink> log;
};

}  // namespace audioui_test

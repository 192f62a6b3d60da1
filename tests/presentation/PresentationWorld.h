/*
 * Fixture base that gives each test a freshly reset world and steps it by hand. SetUp fills the
 * type registry, resets the process-wide state, installs the virtual clock and only then starts
 * the presentation, the log capture and the script environment. Test bodies then move time with
 * Frames or RunFor, and reach scripts through Run. TearDown resets the shared state again, so that
 * nothing set in one test leaks into the next.
 */
#pragma once
// A headless world on a virtual clock with the screen, input, UI and every type the
// presentation and level components need; log lines are captured. The level tests use it too.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "boot/LocalStorage.h"
#include "boot/RunEnv.h"
#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/Clock.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "engine/lua/LuaEnv.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/timeline/TimelineTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/UiTypes.h"
#include "presentation/PresentationTypes.h"
#include "script/DoTw.h"
#include "script/LuaCall.h"
#include "script/ScriptTypes.h"
#include "services/ServiceTypes.h"

class PresentationWorld : public ::testing::Test {
protected:
    // Seconds per frame given to the virtual clock, so 50 frames make one second.
    static constexpr double kStep = 0.02;

    void SetUp() override {
        auto& r = engine::TypeRegistry::Get();
        engine::RegisterCoreTypes(r);
        engine::RegisterPhysicsTypes(r);
        engine::RegisterAssetTypes(r);
        engine::RegisterPlatformTypes(r);
        engine::RegisterInputTypes(r);
        engine::RegisterRenderTypes(r);
        engine::RegisterUiTypes(r);
        engine::RegisterTweenTypes(r);
        engine::RegisterAnimTypes(r);
        engine::RegisterTimelineTypes(r);
        RegisterBootTypes(r);
        RegisterServiceTypes(r);
        RegisterScriptTypes(r);
        DoTw::Register(r);
        RegisterPresentationTypes(r);
        RegisterMore(r);
        engine::World::Reset();
        RunEnv::ResetForTests();
        LuaCall::ResetForTests();
        LocalStorage::Instance().ClearAll();
        engine::World::Get().SetClock(std::make_unique<engine::VirtualClock>(kStep));
        engine::PresentationOptions o;
        o.headless = true;
        o.width = 1280;
        o.height = 720;
        o.readPlatformEvents = false;
        // A failed start leaves SetUp here; googletest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(engine::Presentation::Start(o));
        // Attached after the start, so lines logged earlier in SetUp are not captured.
        log = std::make_shared<engine::CaptureSink>();
        engine::Log::AddSink(log);
        engine::Node* env = engine::Node::Create("RunEnv");
        env->AddComponent<RunEnv>();
        lua().RefreshTypes();
    }
    // Hook for derived fixtures to add their own types. SetUp calls it after the built-in
    // registrations and before the script environment refreshes its types.
    virtual void RegisterMore(engine::TypeRegistry&) {}

    void TearDown() override {
        engine::Presentation::Stop();
        engine::World::Reset();
        engine::Input::State().Reset();
        RunEnv::ResetForTests();
        LuaCall::ResetForTests();
        LocalStorage::Instance().ClearAll();
        // Removed last, so lines logged during the teardown above still reach the sink.
        engine::Log::RemoveSink(log);
    }

    static engine::LuaEnv& lua() { return RunEnv::GetLuaEnv(); }
    // Returns the chunk's result, so a test can read a script global with "return done".
    engine::Value Run(std::string_view code) { return lua().DoString(code, "test"); }
    static void Screen(int w, int h) { engine::Platform::Get().SetScreenSize(w, h); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame();
    }
    // Runs frames for `seconds` of game time.
    void RunFor(double seconds) {
        // The end is fixed up front and whole frames run until it is reached: 0.5 takes 25 frames,
        // 0.03 takes 2, and zero or less takes none.
        double end = engine::Time::time() + seconds;
        while (engine::Time::time() + 1e-9 < end) engine::World::Get().Frame();
    }
    bool Logged(const std::string& text) const { return log->Contains(text); }
    // Kept as a member because TearDown must pass the same sink to RemoveSink.
    std::shared_ptr<engine::CaptureSink> log;
};

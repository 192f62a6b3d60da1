#pragma once
// A fresh world per LuaCall test: every layer the facade drives registered, a virtual clock at
// 60 frames per second, a new shared Lua environment, captured log lines, and scenes built from
// JSON text whose scripts are given as text or come from luacall/ next to this file.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boot/PlatformTypes.h"
#include "boot/RunEnv.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Clock.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/UiTypes.h"
#include "engine/lua/LuaEnv.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/reflect/TypeRegistry.h"
#include "script/LuaCall.h"
#include "script/ScriptTypes.h"
#include "services/ServiceTypes.h"
#include "tests/script/ScriptTestAssets.h"
#include "tests/support/SceneSteps.h"

namespace luacall_test {

using namespace engine;

class LuaCallWorld : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    void SetUp() override {
        auto& r = TypeRegistry::Get();
        RegisterCoreTypes(r);
        RegisterAssetTypes(r);
        engine::RegisterPlatformTypes(r);
        RegisterInputTypes(r);
        RegisterRenderTypes(r);
        RegisterUiTypes(r);
        RegisterPhysicsTypes(r);
        RegisterTweenTypes(r);
        RegisterBootTypes(r);
        ::RegisterPlatformTypes(r);  // the shell's Platform and Util
        RegisterServiceTypes(r);
        RegisterScriptTypes(r);
        World::Reset();
        RunEnv::ResetForTests();
        LuaCall::ResetForTests();
        World::Get().SetClock(std::make_unique<VirtualClock>(kStep));
        PresentationOptions o;
        o.headless = true;
        o.width = 400;
        o.height = 200;
        o.readPlatformEvents = false;
        ASSERT_TRUE(Presentation::Start(o));
        log = std::make_shared<CaptureSink>();
        Log::AddSink(log);
        Env().RefreshTypes();
        Env().DoString("EventMsg = { EvtA = 'EvtA', EvtB = 'EvtB', EvtOnPause = 'EvtOnPause', EvtOnResume = 'EvtOnResume' }", "EventMsgDefs");
    }
    void TearDown() override {
        Presentation::Stop();
        World::Reset();
        Input::State().Reset();
        RunEnv::ResetForTests();
        LuaCall::ResetForTests();
        Log::RemoveSink(log);
    }

    static LuaEnv& Env() { return RunEnv::GetLuaEnv(); }
    Value Run(std::string_view code) { return Env().DoString(code, "test"); }
    Value Global(std::string_view name) { return Env().Get(name); }

    // Loads a scene (replacing the loaded ones) and brings it to life; returns its first root.
    Node* Load(const std::string& json) {
        return test_support::LoadTestScene(json, &assets, LoadMode::Single, "test.scene.json");
    }
    void Frames(int n) { test_support::StepFrames(n); }
    // Runs frames until `seconds` of game time have passed since the world started.
    void RunUntil(double seconds) { test_support::StepUntil(seconds); }
    std::vector<std::string> Errors() const { return log->Texts(LogLevel::Error); }
    bool HasError(std::string_view part) const {
        for (auto& e : Errors())
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    script_test::ScriptTestAssets assets{std::string(SPROUT_TEST_DIR) + "/luacall"};
    std::shared_ptr<CaptureSink> log;
};

}  // namespace luacall_test

#pragma once
// A fresh world per test: every layer's types registered, a virtual clock at 60 frames per
// second, a new shared Lua environment, captured log lines, and scenes built from JSON text
// whose asset references resolve in this folder's fixtures/ (or in scripts given as text).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boot/RunEnv.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Clock.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/lua/LuaEnv.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/reflect/TypeRegistry.h"
#include "script/ScriptTypes.h"
#include "tests/script/ScriptTestAssets.h"
#include "tests/support/SceneSteps.h"

namespace script_test {

using namespace engine;

class ScriptWorld : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = TypeRegistry::Get();
        RegisterCoreTypes(r);
        RegisterAssetTypes(r);
        RegisterBootTypes(r);
        RegisterScriptTypes(r);
        World::Reset();
        RunEnv::ResetForTests();
        World::Get().SetClock(std::make_unique<VirtualClock>(1.0 / 60.0));
        log = std::make_shared<CaptureSink>();
        Log::AddSink(log);
    }
    void TearDown() override {
        World::Reset();
        RunEnv::ResetForTests();
        Log::RemoveSink(log);
    }

    LuaEnv& Env() { return RunEnv::GetLuaEnv(); }
    // A global of the shared environment.
    Value Global(std::string_view name) { return Env().Get(name); }

    // Loads a scene (replacing the loaded ones) and brings it to life; returns its first root.
    Node* Load(const std::string& json, const std::string& file = "test.scene.json") {
        return test_support::LoadTestScene(json, &assets, LoadMode::Single, file);
    }
    void Frames(int n) { test_support::StepFrames(n); }
    std::vector<std::string> Errors() const { return log->Texts(LogLevel::Error); }
    std::vector<std::string> Infos() const { return log->Texts(LogLevel::Info); }
    // Info lines that start with `prefix`, in order.
    std::vector<std::string> Lines(std::string_view prefix) const {
        std::vector<std::string> out;
        for (auto& l : log->Texts(LogLevel::Info))
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }

    ScriptTestAssets assets{std::string(SPROUT_TEST_DIR) + "/fixtures"};
    std::shared_ptr<CaptureSink> log;
};

}  // namespace script_test

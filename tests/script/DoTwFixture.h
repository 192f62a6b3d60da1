#pragma once
// A fresh headless world for the tween facade: virtual clock at 60 frames per second, captured
// log lines, the presentation (for cameras and canvases), and helpers to build nodes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/RunEnv.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "script/DoTw.h"
#include "script/ScriptTypes.h"
#include "services/ServiceTypes.h"
#include "tests/support/SceneSteps.h"

namespace dotw_test {

using namespace engine;

class DoTwFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = TypeRegistry::Get();
        RegisterCoreTypes(r);
        RegisterPlatformTypes(r);
        RegisterInputTypes(r);
        RegisterRenderTypes(r);
        RegisterUiTypes(r);
        RegisterTweenTypes(r);
        RegisterBootTypes(r);
        RegisterServiceTypes(r);
        RegisterScriptTypes(r);
        DoTw::Register(r);
        World::Reset();
        RunEnv::ResetForTests();
        World::Get().SetClock(std::make_unique<VirtualClock>(1.0 / 60.0));
        TweenManager::Get().SetRandomSeed(99);
        PresentationOptions o;
        o.headless = true;
        o.width = 400;
        o.height = 200;
        o.readPlatformEvents = false;
        ASSERT_TRUE(Presentation::Start(o));
        log = std::make_shared<CaptureSink>();
        Log::AddSink(log);
    }
    void TearDown() override {
        Log::RemoveSink(log);
        Presentation::Stop();
        World::Reset();
        RunEnv::ResetForTests();
        Input::State().Reset();
    }

    void Frames(int n) { test_support::StepFrames(n); }
    // Runs frames until `seconds` of game time have passed since the world started.
    void RunUntil(double seconds) { test_support::StepUntil(seconds); }
    Node* MakeNode(const char* name = "n", Node* parent = nullptr) {
        return Node::Create(name, parent ? parent->GetTransform() : nullptr);
    }
    Node* MakeUiNode(const char* name, Node* parent = nullptr) {
        Node* n = MakeNode(name, parent);
        n->UseTransform<RectTransform>();
        return n;
    }
    // An ActionEx that records the time of each call and its argument.
    ActionEx Record(std::vector<double>& times, std::vector<Value>* args = nullptr) {
        return [&times, args](Value v) {
            times.push_back(Time::time());
            if (args) args->push_back(v);
        };
    }

    std::shared_ptr<CaptureSink> log;
};

}  // namespace dotw_test

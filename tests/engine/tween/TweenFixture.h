#pragma once
// A fresh world on a virtual clock, with helpers to run frames and capture log lines.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/SceneSteps.h"

namespace tween_test {

// A component that owns floats for field tweens.
class Holder : public engine::Component {
    SPROUT_OBJECT(Holder, engine::Component)
public:
    float value = 0;
    float other = 0;
};

class TweenFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    void SetUp() override {
        engine::World::Reset();
        auto clock = std::make_unique<engine::VirtualClock>(kStep);
        clock_ = clock.get();
        engine::World::Get().SetClock(std::move(clock));
        engine::TweenManager::Get().SetRandomSeed(1234);
        log_ = std::make_shared<engine::CaptureSink>();
        engine::Log::AddSink(log_);
    }
    void TearDown() override {
        engine::Log::RemoveSink(log_);
        engine::World::Reset();
    }

    void Frames(int n) { test_support::StepFrames(n); }
    // Runs frames until `seconds` of game time have passed since the world started.
    void RunUntil(double seconds) { test_support::StepUntil(seconds); }
    static int FramesFor(double seconds) { return static_cast<int>(std::lround(seconds / kStep)); }

    engine::Node* MakeNode(const char* name = "n") { return engine::Node::Create(name); }

    engine::VirtualClock* clock_ = nullptr;
    std::shared_ptr<engine::CaptureSink> log_;
};

}  // namespace tween_test

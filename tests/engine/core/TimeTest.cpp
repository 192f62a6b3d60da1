// Scaled, unscaled and real time on the virtual clock.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Checks the game clocks by running frames on a virtual clock with a fixed step, so each expected
// time is simply frames multiplied by step. Here two frames of 0.25 s give 0.5 s; the third, at
// scale zero, moves only unscaled and real time, to 0.75 s. The tests reset the World at both ends
// because time belongs to shared state.
TEST(TimeTest, ScaledTimeStopsAtZeroScaleUnscaledGoesOn) {
    World::Reset();
    World::Get().SetClock(std::make_unique<VirtualClock>(0.25));
    World::Get().Frame();
    World::Get().Frame();
    EXPECT_DOUBLE_EQ(Time::time(), 0.5);
    Time::SetTimeScale(0);
    World::Get().Frame();
    EXPECT_DOUBLE_EQ(Time::time(), 0.5);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 0.75);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 0.75);
    EXPECT_EQ(Time::frameCount(), 3);
    Time::SetTimeScale(-1);  // refused
    EXPECT_EQ(Time::timeScale(), 0);
    World::Reset();
}

TEST(TimeTest, OneLongFrameAdvancesGameTimeByAtMostTheMaximumDelta) {
    World::Reset();
    World::Get().SetClock(std::make_unique<VirtualClock>(2.0));
    World::Get().Frame();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
    World::Reset();
}

TEST(TimeTest, FixedStepsFollowGameTime) {
    World::Reset();
    World::Get().SetClock(std::make_unique<VirtualClock>(0.05));
    struct Counter : Component {
        int fixed = 0;
        void OnFixedTick() override { ++fixed; }
    };
    auto* c = Node::Create("n")->AddComponent<Counter>();
    // 50 steps in 1 s means 0.02 s each. A 0.05 s frame holds two and a half of them, so the
    // remainder must carry over to the next frame.
    for (int i = 0; i < 20; ++i) World::Get().Frame();  // 1 s
    EXPECT_EQ(c->fixed, 50);
    World::Reset();
}

}  // namespace

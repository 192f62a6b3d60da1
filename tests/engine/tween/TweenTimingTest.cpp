// Timing on the virtual clock: when tweens start, end and repeat, how they follow game time, and
// what kill, complete, pause and a destroyed target do.
#include <vector>

#include "TweenFixture.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using namespace tween_test;

namespace {

class TweenTimingTest : public TweenFixture {};

// Completion must land on the frame where 0.5 s have passed, even though 30 steps of 1/60 s do
// not sum to exactly 0.5 in floating point.
TEST_F(TweenTimingTest, CompletesOnTheFrameItsDurationEnds) {
    auto* h = MakeNode()->AddComponent<Holder>();
    int completed = 0;
    double completedAt = -1;
    Tweens::To(h, &h->value, 1.f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        ++completed;
        completedAt = Time::time();
    });
    Frames(15);
    EXPECT_NEAR(h->value, 0.5f, 1e-4f);
    Frames(14);
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(completedAt, 0.5, 1e-9);
    EXPECT_FLOAT_EQ(h->value, 1.f);
    Frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
}

// A tween made in a frame's tick counts its time from that frame, not from the frame before.
TEST_F(TweenTimingTest, TweenMadeDuringAFrameStartsWithTheNext) {
    struct Starter : Component {
        double firedAt = -1;
        bool started = false;
        void OnTick() override {
            if (started || Time::frameCount() != 10) return;
            started = true;
            Tweens::Delay(0.5f).OnComplete([this] { firedAt = Time::time(); });
        }
    };
    auto* s = MakeNode()->AddComponent<Starter>();
    Frames(10);
    double madeAt = Time::time();
    Frames(FramesFor(0.5) + 5);
    EXPECT_NEAR(s->firedAt - madeAt, 0.5, 1e-9);
}

// Repeated plays call back at the end of each play, on time, and complete once.
TEST_F(TweenTimingTest, LoopsCallBackAtEveryPlayEnd) {
    std::vector<double> steps;
    int completed = 0;
    Tweens::Delay(0.5f).SetLoops(3).OnStepComplete([&] { steps.push_back(Time::time()); }).OnComplete([&] {
        ++completed;
    });
    RunUntil(3.0);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_NEAR(steps[0], 0.5, 1e-9);
    EXPECT_NEAR(steps[1], 1.0, 1e-9);
    EXPECT_NEAR(steps[2], 1.5, 1e-9);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTimingTest, EndlessLoopsRunUntilKilled) {
    int steps = 0;
    Tween t = Tweens::Delay(0.25f).SetLoops(-1).OnStepComplete([&] { ++steps; });
    RunUntil(2.0);
    EXPECT_EQ(steps, 8);
    t.Kill();
    RunUntil(3.0);
    EXPECT_EQ(steps, 8);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTimingTest, YoyoComesBack) {
    auto* h = MakeNode()->AddComponent<Holder>();
    Tweens::To(h, &h->value, 1.f, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    RunUntil(0.5);
    EXPECT_NEAR(h->value, 1.f, 1e-5f);
    RunUntil(0.75);
    EXPECT_NEAR(h->value, 0.5f, 1e-4f);
    RunUntil(1.2);
    EXPECT_FLOAT_EQ(h->value, 0.f);
}

// The start value is read when the delay is over, so a change made meanwhile is where it starts.
TEST_F(TweenTimingTest, DelayDefersTheStartAndItsStartValue) {
    auto* h = MakeNode()->AddComponent<Holder>();
    int completed = 0;
    Tweens::To(h, &h->value, 10.f, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f).OnComplete([&] { ++completed; });
    RunUntil(0.2);
    EXPECT_FLOAT_EQ(h->value, 0.f);
    h->value = 4.f;
    RunUntil(0.5);
    EXPECT_NEAR(h->value, 7.f, 1e-3f);
    RunUntil(0.73);
    EXPECT_EQ(completed, 0);
    RunUntil(0.75);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTimingTest, PausedTweenWaitsAndResumes) {
    auto* h = MakeNode()->AddComponent<Holder>();
    Tween t = Tweens::To(h, &h->value, 1.f, 1.f).SetEase(Ease::Linear);
    RunUntil(0.25);
    t.Pause();
    float held = h->value;
    RunUntil(1.5);
    EXPECT_FLOAT_EQ(h->value, held);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    RunUntil(1.75);
    EXPECT_NEAR(h->value, 0.5f, 1e-3f);
}

struct KillCase {
    const char* name;
    bool complete;
    float value;     // where the value is left
    int callbacks;   // completion callbacks run
};

// Killing without completing leaves the value where it is and calls nothing; with completing it
// jumps to the end and calls back once, also when the tween had not started yet.
TEST_F(TweenTimingTest, KillWithAndWithoutCompleting) {
    const KillCase cases[] = {{"kill", false, 0.5f, 0}, {"kill and complete", true, 1.f, 1}};
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* h = MakeNode()->AddComponent<Holder>();
        int callbacks = 0;
        Tween t = Tweens::To(h, &h->value, 1.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++callbacks; });
        Frames(FramesFor(0.5));
        t.Kill(c.complete);
        Frames(60);
        EXPECT_NEAR(h->value, c.value, 1e-4f);
        EXPECT_EQ(callbacks, c.callbacks);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTimingTest, CompletingATweenThatHasNotStartedReadsItsStartFirst) {
    auto* h = MakeNode()->AddComponent<Holder>();
    h->value = 3.f;
    std::vector<float> seen;
    Tween t = Tweens::Value(0.f, 2.f, 1.f, [&](float v) { seen.push_back(v); });
    Tween u = Tweens::To(h, &h->value, 5.f, 1.f);
    t.Complete();
    u.Complete();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0], 2.f);
    EXPECT_FLOAT_EQ(h->value, 5.f);
}

// A destroyed target must not be written to, and its tween's callbacks must not run.
TEST_F(TweenTimingTest, DestroyedTargetDropsItsTweenWithoutCallbacks) {
    Node* n = MakeNode();
    auto* h = n->AddComponent<Holder>();
    int calls = 0;
    Tween t = Tweens::To(h, &h->value, 1.f, 1.f).OnComplete([&] { ++calls; }).OnUpdate([&] { ++calls; });
    RunUntil(0.5);
    int before = calls;
    Object::Destroy(n);
    Frames(1);  // destruction at the end of this frame
    int atDestroy = calls;
    RunUntil(2.0);
    EXPECT_GT(before, 0);
    EXPECT_EQ(calls, atDestroy);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
}

// Game time is scaled; a tween set to unscaled time keeps going while the game is paused.
TEST_F(TweenTimingTest, ScaledAndUnscaledTime) {
    auto* h = MakeNode()->AddComponent<Holder>();
    Tweens::To(h, &h->value, 1.f, 1.f).SetEase(Ease::Linear);
    Tweens::To(h, &h->other, 1.f, 1.f).SetEase(Ease::Linear).SetUnscaled(true);
    Time::SetTimeScale(0.5f);
    Frames(FramesFor(1.0) + 1);
    EXPECT_NEAR(h->value, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(h->other, 1.f);
    Time::SetTimeScale(0.f);
    float held = h->value;
    Frames(30);
    EXPECT_FLOAT_EQ(h->value, held);
}

// Durations from scripts may be zero, negative or not numbers: the tween ends in its first
// update instead of dividing by zero or never ending.
TEST_F(TweenTimingTest, BadDurationsEndAtTheFirstUpdate) {
    auto* h = MakeNode()->AddComponent<Holder>();
    for (float d : {0.f, -1.f, std::nanf(""), -INFINITY}) {
        h->value = 0;
        int completed = 0;
        Tweens::To(h, &h->value, 1.f, d).OnComplete([&] { ++completed; });
        Frames(2);
        EXPECT_EQ(completed, 1) << d;
        EXPECT_FLOAT_EQ(h->value, 1.f) << d;
    }
    // An endless loop of zero length plays once per frame, not forever within one.
    int steps = 0;
    Tween t = Tweens::Delay(0.f).SetLoops(-1).OnStepComplete([&] { ++steps; });
    Frames(5);
    EXPECT_EQ(steps, 5);
    t.Kill();
}

TEST_F(TweenTimingTest, KeptTweenRestartsFromItsStartValue) {
    auto* h = MakeNode()->AddComponent<Holder>();
    h->value = 1.f;
    int completed = 0;
    Tween t = Tweens::To(h, &h->value, 2.f, 0.5f).SetKeep(true).OnComplete([&] { ++completed; });
    RunUntil(1.0);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FLOAT_EQ(h->value, 2.f);
    t.Restart();
    EXPECT_FLOAT_EQ(h->value, 1.f);
    RunUntil(2.0);
    EXPECT_FLOAT_EQ(h->value, 2.f);
    EXPECT_EQ(completed, 2);
}

// Tearing the world down forgets every tween quietly; nothing fires in the next world.
TEST_F(TweenTimingTest, WorldResetDropsTweensWithoutCallbacks) {
    int calls = 0;
    Tweens::Delay(0.5f).OnComplete([&] { ++calls; });
    Frames(2);
    World::Reset();
    World::Get().SetClock(std::make_unique<VirtualClock>(kStep));
    Frames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
    // And the next world runs tweens again.
    Tweens::Delay(0.1f).OnComplete([&] { ++calls; });
    Frames(10);
    EXPECT_EQ(calls, 1);
}

// Stale handles (after the tween ended and its storage was reused) must not reach the new tween.
TEST_F(TweenTimingTest, StaleHandleDoesNotReachAReusedRecord) {
    Tween old = Tweens::Delay(0.05f);
    Frames(10);
    EXPECT_FALSE(old.IsActive());
    Tween fresh = Tweens::Delay(1.f);
    ASSERT_EQ(fresh.Index(), old.Index());
    old.Kill();
    old.Pause();
    EXPECT_TRUE(fresh.IsPlaying());
}

}  // namespace

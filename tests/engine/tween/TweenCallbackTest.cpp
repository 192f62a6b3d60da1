// Callbacks that reach back into the tweens while the manager runs them: making many tweens (the
// storage grows under the running update), killing or completing their own tween, and throwing.
#include <stdexcept>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using namespace tween_test;

namespace {

class TweenCallbackTest : public TweenFixture {};

TEST_F(TweenCallbackTest, CallbackMakingManyTweensWhileTheUpdateRuns) {
    auto* h = MakeNode()->AddComponent<Holder>();
    int done = 0;
    Tweens::Delay(0.1f).OnComplete([&] {
        for (int i = 0; i < 2000; ++i) Tweens::Delay(0.1f).OnComplete([&] { ++done; });
    });
    Tween after = Tweens::To(h, &h->value, 1.f, 0.1f).OnUpdate([&] {
        for (int i = 0; i < 50; ++i) Tweens::Delay(0.05f);
    });
    RunUntil(1.0);
    EXPECT_EQ(done, 2000);
    EXPECT_FLOAT_EQ(h->value, 1.f);
    EXPECT_FALSE(after.IsActive());
}

TEST_F(TweenCallbackTest, UpdateCallbackKillingOrCompletingItsOwnTween) {
    int completed = 0;
    Tween self;
    self = Tweens::Delay(1.f).OnUpdate([&] { self.Kill(); }).OnComplete([&] { ++completed; });
    Tween other;
    int otherCompleted = 0;
    other = Tweens::Delay(1.f).OnUpdate([&] { other.Complete(); }).OnComplete([&] { ++otherCompleted; });
    RunUntil(2.0);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(otherCompleted, 1);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(other.IsActive());
}

// Completing by target runs callbacks that may start new tweens on that target: those stay.
TEST_F(TweenCallbackTest, TweensMadeWhileKillingByTargetSurvive) {
    Transform* t = MakeNode()->GetTransform();
    Tween follow;
    TransformTweens::Move(t, {1, 0, 0}, 1.f).OnComplete([&] { follow = TransformTweens::Move(t, {2, 0, 0}, 1.f); });
    Frames(2);
    EXPECT_EQ(Tweens::Kill(t, true), 1);
    EXPECT_TRUE(follow.IsActive());
    RunUntil(3.0);
    EXPECT_EQ(t->GetPosition(), Vector3(2, 0, 0));
}

// A throwing callback is logged where the tween runs it; other tweens keep running.
TEST_F(TweenCallbackTest, ThrowingCallbackIsLoggedAndTheUpdateGoesOn) {
    int later = 0;
    Tweens::Delay(0.1f).OnComplete([] { throw std::runtime_error("boom"); });
    Tweens::Delay(0.1f).OnComplete([&] { ++later; });
    Tweens::Delay(0.1f).SetLoops(3).OnStepComplete([] { throw std::runtime_error("again"); });
    RunUntil(1.0);
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(log_->Contains("tween completion callback: boom"));
    EXPECT_EQ(log_->Count("tween step callback: again"), 3u);
}

// A callback replacing its own callback keeps the new one.
TEST_F(TweenCallbackTest, CallbackReplacingItself) {
    int first = 0, second = 0;
    Tween t;
    t = Tweens::Delay(0.1f).SetLoops(3).OnStepComplete([&] {
        ++first;
        t.OnStepComplete([&] { ++second; });
    });
    RunUntil(1.0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

}  // namespace

namespace {

// A kill with completion tells the completion callbacks it runs that it is a kill, so a chain
// that starts its next step from there can end instead; normal completion does not.
TEST_F(TweenCallbackTest, KillWithCompletionIsVisibleToCallbacks) {
    auto* h = MakeNode()->AddComponent<Holder>();
    std::vector<bool> seen;
    auto make = [&] {
        Tweens::To(h, &h->value, 1.f, 0.5f).OnComplete([&] { seen.push_back(TweenManager::Get().KillInProgress()); });
    };
    make();
    RunUntil(1.0);
    make();
    TweenManager::Get().Kill(h, true);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_FALSE(TweenManager::Get().KillInProgress());
}

}  // namespace

// The animation state: queued entries with delays, completion once per cycle, start, interrupt
// and end notices, empty animations with mixing, cross-fades, several tracks, time scale and
// events.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SkelTestData.h"
#include "engine/skeletal/SkelState.h"
#include "engine/skeletal/Skeleton.h"

using namespace engine;
using namespace engine::skeletal;

namespace {

// Plays the probe's animations through a SkelState in fixed steps and compares the notices it
// sends and the pose it leaves with hand-worked times. Run drives the frame order the tests rely
// on: Update advances the tracks, Apply writes the pose into the skeleton, and
// UpdateWorldTransform follows. The state-wide listeners write each notice to a shared log with
// the number of the step it came in, so order and timing can be checked together as text. That
// step counter runs on across calls of Run unless a test resets it.
class SkelStateTest : public ::testing::Test {
protected:
    static constexpr float kStep = 1.f / 60;
    void SetUp() override {
        data = skel_test::LoadProbe();
        ASSERT_TRUE(data);
        sk = std::make_unique<Skeleton>(data);
        state = std::make_unique<SkelState>(data);
        // Builds one listener per kind of notice. A line reads like "start turn @1": kind,
        // animation name, step number.
        auto note = [this](const char* kind) {
            return [this, kind](TrackEntry& e) {
                log.push_back(std::string(kind) + " " + e.GetAnimation()->name + " @" + std::to_string(Ticks()));
            };
        };
        state->onStart = note("start");
        state->onInterrupt = note("interrupt");
        state->onEnd = note("end");
        state->onComplete = note("complete");
    }
    // Runs until `seconds` of state time at 60 steps per second.
    void Run(float seconds) {
        // Adding a half rounds to the nearest step, so a product that lands just under a whole
        // number does not lose a step; 0.45 seconds gives 27 steps.
        int n = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < n; ++i) {
            // Counted before the update, so notices from the first step carry @1 and a one second
            // animation completes at @60.
            ++ticks_;
            state->Update(kStep);
            state->Apply(*sk);
            sk->UpdateWorldTransform();
        }
    }
    int Ticks() const { return ticks_; }
    int Count(const std::string& prefix) const {
        int c = 0;
        // Adds 1 for each line that starts with the prefix, so "end" does not count a line that
        // merely contains it.
        for (auto& l : log) c += l.rfind(prefix, 0) == 0;
        return c;
    }
    std::shared_ptr<SkeletonData> data;
    std::unique_ptr<Skeleton> sk;
    std::unique_ptr<SkelState> state;
    std::vector<std::string> log;
    int ticks_ = 0;
};

TEST_F(SkelStateTest, LoopingEntryCompletesOncePerCycle) {
    TrackEntry* e = state->SetAnimation(0, "turn", true);
    int own = 0;
    // A listener on the entry works beside the state-wide one: both hear the same three
    // completions.
    e->onComplete = [&](TrackEntry&) { ++own; };
    Run(3.0f);
    EXPECT_EQ(own, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"start turn @1", "complete turn @60", "complete turn @120", "complete turn @180"}));
    EXPECT_NEAR(sk->FindBone("arm")->rotation, 90, 0.01);  // wrapped back to the start
}

TEST_F(SkelStateTest, OneShotCompletesOnceAndHoldsItsLastFrame) {
    state->SetAnimation(0, "turn", false);
    Run(2.5f);
    EXPECT_EQ(Count("complete"), 1);
    EXPECT_NEAR(sk->FindBone("arm")->rotation, 180, 1e-3);
}

// A queued entry starts `delay` after the one before it completes; replacing one interrupts
// and ends it.
TEST_F(SkelStateTest, QueuedEntriesWaitForCompletionPlusDelay) {
    // At 60 steps a second, turn completes at 60 and the half second delay adds 30, so hop starts
    // at 90. It completes at 150, where lift starts without delay and completes at 210, within the
    // 216 steps run.
    state->SetAnimation(0, "turn", false);
    state->AddAnimation(0, "hop", false, 0.5f);
    state->AddAnimation(0, "lift", false, 0);
    Run(3.6f);
    EXPECT_EQ(log, (std::vector<std::string>{"start turn @1", "complete turn @60", "interrupt turn @90", "end turn @90",
                                             "start hop @90", "complete hop @150", "interrupt hop @150", "end hop @150",
                                             "start lift @150", "complete lift @210"}));
    // A looping entry hands over at the end of the cycle it is in.
    log.clear();
    ticks_ = 0;
    state->SetAnimation(0, "turn", true);
    Run(0.3f);
    // Queued at step 18, in the middle of the first cycle; the hand-over still waits for the
    // cycle's end at step 60.
    state->AddAnimation(0, "hop", false, 0);
    Run(1.0f);
    EXPECT_NE(std::find(log.begin(), log.end(), "start hop @60"), log.end());
}

TEST_F(SkelStateTest, AddOnAnEmptyTrackWaitsItsDelay) {
    TrackEntry* e = state->AddAnimation(1, "turn", false, 0.5f);
    // The entry is already the track's current one while its delay is still running.
    EXPECT_EQ(state->GetCurrent(1), e);
    Run(0.45f);
    EXPECT_NEAR(sk->FindBone("arm")->rotation, 90, 1e-4);  // not started: setup pose
    Run(0.55f);
    // 60 steps have passed in all, half a second of them delay, so turn is halfway to its 90
    // degrees.
    EXPECT_NEAR(sk->FindBone("arm")->rotation, 90 + 45, 1.f);
}

TEST_F(SkelStateTest, MixesCrossFadeAndEmptyAnimationsFadeOut) {
    state->SetAnimation(0, "lift", true);  // body y 10 -> 20
    Run(0.1f);
    EXPECT_NEAR(sk->FindBone("body")->y, 20, 1e-4);
    // The mix length is taken when the animation is set, so putting the default back to 0 right
    // after does not shorten this cross-fade.
    state->defaultMix = 1;
    state->SetAnimation(0, "hop", true);  // holds y 10 (stepped) for a second
    state->defaultMix = 0;
    Run(0.5f);
    EXPECT_NEAR(sk->FindBone("body")->y, 15, 0.2f);
    // The replaced entry still contributes while the mix lasts, so its end notice comes only after
    // the full second.
    EXPECT_EQ(Count("end lift"), 0);
    Run(0.6f);
    EXPECT_EQ(Count("end lift"), 1);
    state->SetAnimation(0, "lift", true);
    Run(0.1f);
    // Fades to the setup pose: from 20 down to 10, which passes 15 at half time.
    state->SetEmptyAnimation(0, 1.f);
    Run(0.5f);
    EXPECT_NEAR(sk->FindBone("body")->y, 15, 0.2f);
    Run(0.6f);
    EXPECT_NEAR(sk->FindBone("body")->y, 10, 1e-4);
    // No mix: the pose changes at once.
    state->SetAnimation(0, "lift", true);
    Run(0.1f);
    state->SetEmptyAnimation(0, 0);
    Run(kStep);
    EXPECT_NEAR(sk->FindBone("body")->y, 10, 1e-4);
}

TEST_F(SkelStateTest, DefaultAndPairMixes) {
    state->defaultMix = 0.5f;
    // Applies to going from lift to turn only; lift to hop still gets the default of 0.5.
    state->SetMix("lift", "turn", 2.f);
    state->SetAnimation(0, "lift", true);
    EXPECT_FLOAT_EQ(state->SetAnimation(0, "hop", true)->mixDuration, 0.5f);
    state->SetAnimation(0, "lift", true);
    EXPECT_FLOAT_EQ(state->SetAnimation(0, "turn", true)->mixDuration, 2.f);
    // An explicit length of 0 wins over the default mix.
    EXPECT_FLOAT_EQ(state->SetEmptyAnimation(0, 0)->mixDuration, 0.f);
}

TEST_F(SkelStateTest, HigherTracksApplyOverLowerOnes) {
    state->SetAnimation(0, "turn", true);
    state->SetAnimation(1, "lift", true);
    Run(0.5f);
    EXPECT_NEAR(sk->FindBone("arm")->rotation, 135, 1);
    EXPECT_NEAR(sk->FindBone("body")->y, 20, 1e-4);
    state->ClearTrack(1);
    Run(kStep);
    // With the upper track gone nothing keys the body's y, so it returns to the setup value of 10.
    EXPECT_NEAR(sk->FindBone("body")->y, 10, 1e-4);
    EXPECT_EQ(Count("end lift"), 1);
}

TEST_F(SkelStateTest, TimeScalesMultiply) {
    state->timeScale = 2;
    TrackEntry* e = state->SetAnimation(0, "turn", true);
    e->timeScale = 0.5f;
    Run(1.0f);
    EXPECT_EQ(Count("complete"), 1);
    // The first second ran at 2 x 0.5 = 1 and gave one completion; this one runs at 2 x 2 = 4 and
    // adds four.
    e->timeScale = 2;
    Run(1.0f);
    EXPECT_EQ(Count("complete"), 5);
}

TEST_F(SkelStateTest, EventsFireAsTheirTimesPassEachCycle) {
    std::vector<std::string> events;
    state->onEvent = [&](TrackEntry&, const FiredEvent& e) {
        events.push_back(e.data->name + ":" + std::to_string(e.intValue) + ":" + e.stringValue);
    };
    state->SetAnimation(0, "walk", true);
    Run(2.0f);
    // The first key has no string of its own and takes "left" from the event's definition; the
    // second overrides it. The number 3 comes from the definition both times.
    EXPECT_EQ(events, (std::vector<std::string>{"step:3:left", "step:3:right", "step:3:left", "step:3:right"}));
}

TEST_F(SkelStateTest, RefusesUnknownNamesAndTracks) {
    try {
        state->SetAnimation(0, "fly", true);
        FAIL() << "no error";
    } catch (const SkelError& e) {
        EXPECT_STREQ(e.what(), "Animation not found: fly");
    }
    EXPECT_THROW(state->AddAnimation(-1, "turn", true, 0), SkelError);
    // kMaxTracks is itself out of range: the highest usable track is one below it.
    EXPECT_THROW(state->SetAnimation(SkelState::kMaxTracks, "turn", true), SkelError);
    EXPECT_EQ(state->GetCurrent(7), nullptr);
    state->ClearTrack(99);  // nothing there: nothing happens
}

// Listeners may replace what plays while notices are delivered.
TEST_F(SkelStateTest, ListenersMaySetAnimations) {
    TrackEntry* e = state->SetAnimation(0, "turn", false);
    // Replaces the playing entry from inside its own completion notice, while the state is still
    // working on that track.
    e->onComplete = [this](TrackEntry&) { state->SetAnimation(0, "hop", false); };
    Run(1.1f);
    ASSERT_TRUE(state->GetCurrent(0));
    EXPECT_EQ(state->GetCurrent(0)->GetAnimation()->name, "hop");
    EXPECT_EQ(Count("end turn"), 1);
}

}  // namespace

// Timers on real time: run counts, catch-up after a stall, pause and resume through the event
// bus, and ClearAll from inside a callback.
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/core/Time.h"
#include "services/Timer.h"

namespace services_test {
namespace {

using engine::Value;

class TimerTest : public ServicesTest {
protected:
    Timer& timer() { return *Timer::Instance(); }
    // A callback that notes the real time and frame of each run under `name`.
    ActionEx Note(std::string name) {
        return ActionEx([this, name](Value) {
            runs.push_back({name, engine::Time::realtimeSinceStartup(), engine::Time::frameCount()});
        });
    }
    std::vector<double> TimesOf(const std::string& name) const {
        std::vector<double> out;
        for (const Record& r : runs)
            if (r.name == name) out.push_back(r.time);
        return out;
    }
    struct Record {
        std::string name;
        double time;
        long long frame;
    };
    std::vector<Record> runs;
};

TEST_F(TimerTest, TimesSetsHowOftenTheCallbackRuns) {
    struct Case {
        int times;
        size_t runs;
    };
    for (Case c : {Case{3, 3}, Case{0, 1}, Case{1, 1}, Case{-1, 5}}) {
        SCOPED_TRACE(c.times);
        runs.clear();
        auto task = timer().AddTimerTask(1.0f, Note("t"), Value(), c.times);
        Frames(55);
        ASSERT_EQ(runs.size(), c.runs);
        for (size_t i = 0; i < runs.size(); ++i) EXPECT_NEAR(runs[i].time - runs[0].time, double(i), 0.15);
        EXPECT_EQ(timer().Tasks().empty(), c.times >= 0);  // a used-up task is gone
        timer().StopTimer(task.get());
        timer().StopTimer(task.get());  // not scheduled any more: nothing
        EXPECT_TRUE(timer().Tasks().empty());
    }
    EXPECT_EQ(timer().AddTimerTask(1.0f, ActionEx(), Value(), 1), nullptr);
    EXPECT_TRUE(timer().Tasks().empty());
}

TEST_F(TimerTest, RunsAboutOneSecondApartFromItsStartAndPassesItsOwner) {
    Value owner = Run("Owner = {} return Owner");
    Value seen;
    timer().AddTimerTask(1.0f, ActionEx([&](Value o) { seen = o; }), owner, 1);
    Frames(9);
    EXPECT_TRUE(seen.IsNil());
    Frames(3);
    EXPECT_EQ(seen, owner);
}

TEST_F(TimerTest, AfterAStallARepeatingTaskCatchesUpOneRunPerFrame) {
    timer().AddTimerTask(1.0f, Note("t"), Value(), -1);
    Frames(11);
    ASSERT_EQ(runs.size(), 1u);  // due at 1.0, run at 1.1
    clock->AdvanceBy(2.9);        // the next frame lasts 3 s
    Frames(5);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[2].frame, runs[1].frame + 1);
    EXPECT_EQ(runs[3].frame, runs[2].frame + 1);
    Frames(7);  // back on schedule: the next run is a second after the last due time
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_NEAR(runs[4].time, 5.1, 0.05);
}

TEST_F(TimerTest, PausedTimeIsNotCountedAndATaskAddedDuringThePauseWaitsTheWholePause) {
    timer().AddTimerTask(1.0f, Note("early"), Value(), 1);
    Frames(5);  // 0.5 s
    bus().Send("EvtOnPause");
    EXPECT_TRUE(timer().IsPaused());
    Frames(10);
    timer().AddTimerTask(1.0f, Note("during"), Value(), 1);  // due at 2.5 before the shift
    Frames(10);  // 2.5 s: paused for 2 s
    EXPECT_TRUE(runs.empty());
    bus().Send("EvtOnResume");
    Frames(30);
    ASSERT_EQ(TimesOf("early").size(), 1u);
    EXPECT_NEAR(TimesOf("early")[0], 3.0, 0.15);
    ASSERT_EQ(TimesOf("during").size(), 1u);
    EXPECT_NEAR(TimesOf("during")[0], 4.5, 0.15);
}

TEST_F(TimerTest, ResumeWithoutAPauseChangesNothing) {
    timer().AddTimerTask(1.0f, Note("t"), Value(), -1);
    Frames(3);
    bus().Send("EvtOnPause");
    Frames(2);
    bus().Send("EvtOnResume");  // shifts by 0.2 s
    Frames(5);
    bus().Send("EvtOnResume");  // no pause before it: nothing
    Frames(5);
    bus().Send("EvtOnResume");
    Frames(10);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(runs[0].time, 1.2, 0.15);
    EXPECT_NEAR(runs[1].time, 2.2, 0.15);
}

TEST_F(TimerTest, ClearAllInsideACallbackStopsTheOwnersOtherTasksThatFrame) {
    Value owner = Run("return {}");
    Value other = Run("return {}");
    timer().AddTimerTask(1.0f, Note("sibling"), owner, -1);
    timer().AddTimerTask(1.0f, Note("free"), Value(), -1);
    timer().AddTimerTask(1.0f, Note("stranger"), other, -1);
    timer().AddTimerTask(1.0f, ActionEx([&](Value o) {
                             runs.push_back({"clearer", 0, 0});
                             timer().ClearAll(o);
                         }),
                         owner, -1);  // visited first: the walk goes from the last task
    timer().ClearAll(Value());  // no owner given: nothing
    Frames(25);
    EXPECT_EQ(TimesOf("clearer").size(), 1u);
    EXPECT_TRUE(TimesOf("sibling").empty());
    EXPECT_EQ(TimesOf("free").size(), 2u);
    EXPECT_EQ(TimesOf("stranger").size(), 2u);
    EXPECT_EQ(timer().Tasks().size(), 2u);
}

}  // namespace
}  // namespace services_test

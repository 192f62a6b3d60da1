// Input replays: the file format, its errors, and delivery on the frame the time is reached.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputReplay.h"
#include "engine/input/InputSystem.h"

using namespace engine;

TEST(InputReplayTest, ParsesEveryEventKind) {
    InputReplay r;
    std::string error;
    ASSERT_TRUE(r.Parse("# a comment\n"
                        "0.5 mouse move 10 20\n"
                        "0.5 mouse down 0 10 20   # trailing comment\n"
                        "0.6 mouse up 0 11 21\r\n"
                        "\n"
                        "1 touch begin 4 100 200\n"
                        "1.1 touch move 4 110 200\n"
                        "1.2 touch end 4 110 200\n"
                        "1.3 touch cancel 5 0 0\n"
                        "2 key down Space\n"
                        "2.1 key up Space\n"
                        "2.2 text 你好 # world\n"
                        "2.3 tilt 0.2 0 -1\n"
                        "2.4 click 5 6\n"
                        "0.1 mouse wheel 0 -1\n"
                        "3 quit",
                        error))
        << error;
    auto& e = r.Entries();
    ASSERT_EQ(e.size(), 16u);
    EXPECT_EQ(e[0].event.type, PlatformEventType::MouseWheel);  // sorted by time, stable
    EXPECT_EQ(e[2].event.type, PlatformEventType::MouseDown);
    EXPECT_EQ(e[4].event.finger, 4);
    EXPECT_EQ(e[8].event.key, KeyCode::Space);
    EXPECT_EQ(e[10].event.text, "你好 # world");
    EXPECT_FLOAT_EQ(e[11].event.x, 0.2f);
    EXPECT_EQ(e[14].event.type, PlatformEventType::MouseUp);
    EXPECT_EQ(e[15].event.type, PlatformEventType::Quit);
    EXPECT_DOUBLE_EQ(r.Duration(), 3);
}

// A bad line refuses the whole file and names the line, so a typo never plays half a test.
TEST(InputReplayTest, RefusesBadLinesWithTheirNumber) {
    struct Case {
        const char* text;
        const char* fragment;
    } cases[] = {
        {"x mouse move 1 2", "line 1: expected a time"},
        {"-1 mouse move 1 2", "line 1: expected a time"},
        {"nan mouse move 1 2", "line 1: expected a time"},
        {"1e99 mouse move 1 2", "line 1: expected a time"},
        {"1", "line 1: expected an event"},
        {"\n1 mouse move 1", "line 2: expected: mouse move"},
        {"1 mouse down 3 1 2", "expected: mouse down|up BUTTON"},
        {"1 mouse move 1e30 2", "expected: mouse move"},
        {"1 touch begin x 1 2", "expected: touch"},
        {"1 touch hover 1 1 2", "unknown touch action"},
        {"1 key down Spacebar", "unknown key 'Spacebar'"},
        {"1 key press Space", "expected: key down|up"},
        {"1 text", "expected: text"},
        {"1 tilt 1 2", "expected: tilt"},
        {"1 jump", "unknown event 'jump'"},
        {"1 quit now", "expected: quit"},
        {"1 shot", "expected: shot NAME"},
        {"1 shot a b", "expected: shot NAME"},
        {"1 shot ../hall", "expected: shot NAME"},
        {"1 shot .hidden", "expected: shot NAME"},
        {"1 shot a/b", "expected: shot NAME"},
        {"1 wait", "expected: wait TEXT"},
        {"1 wait    # only a comment", "expected: wait TEXT"},
    };
    for (auto& c : cases) {
        InputReplay r;
        std::string error;
        EXPECT_FALSE(r.Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " -> " << error;
        EXPECT_TRUE(r.Entries().empty());
    }
    std::string longLine(5000, ' ');
    InputReplay r;
    std::string error;
    EXPECT_FALSE(r.Parse("1 text " + longLine + "x", error));
}

// With a fixed frame step an event at 0.5 s arrives in the frame whose time is 0.5 s.
TEST(InputReplayTest, DeliversEventsOnTheFrameTheirTimeIsReached) {
    World::Reset();
    Input::State().Reset();
    World::Get().SetClock(std::make_unique<VirtualClock>(0.1));
    InputReplay replay;
    std::string error;
    ASSERT_TRUE(replay.Parse("0.5 mouse down 0 30 40\n0.5 mouse up 0 30 40\n0.8 quit\n", error));
    InputSystem system(false);
    system.SetReplay(&replay);
    system.Install(World::Get());
    replay.Start();
    int downFrame = -1, upFrame = -1;
    for (int f = 1; f <= 10 && !World::Get().QuitRequested(); ++f) {
        World::Get().Frame();
        if (Input::GetMouseButtonDown(0)) downFrame = f;
        if (Input::GetMouseButtonUp(0)) upFrame = f;
    }
    EXPECT_EQ(downFrame, 5);
    EXPECT_EQ(upFrame, 6);  // released in the same instant: seen one frame later
    EXPECT_TRUE(World::Get().QuitRequested());
    EXPECT_TRUE(replay.Finished());
    system.Uninstall(World::Get());
    World::Reset();
    Input::State().Reset();
}

namespace {
// A world on a virtual clock of 0.1 s with the replay's input system installed.
struct ReplayWorld {
    InputReplay replay;
    InputSystem system{false};
    explicit ReplayWorld(const char* text) {
        World::Reset();
        Input::State().Reset();
        World::Get().SetClock(std::make_unique<VirtualClock>(0.1));
        std::string error;
        EXPECT_TRUE(replay.Parse(text, error)) << error;
        system.SetReplay(&replay);
        system.Install(World::Get());
        replay.Start();
    }
    ~ReplayWorld() {
        system.Uninstall(World::Get());
        World::Reset();
        Input::State().Reset();
    }
};
}  // namespace

// Shots fall due on the frame their time is reached, in file order; the ones a run never
// reached stay pending so the application can fail for them.
TEST(InputReplayTest, ShotsFallDueOnTheirFrame) {
    ReplayWorld w("0.3 shot first\n0.3 shot second.v2\n0.5 mouse down 0 1 1\n0.9 shot late\n");
    std::vector<std::pair<int, std::string>> got;
    for (int f = 1; f <= 5; ++f) {
        World::Get().Frame();
        for (auto& n : w.replay.TakeDueShots()) got.push_back({f, n});
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (std::pair<int, std::string>{3, "first"}));
    EXPECT_EQ(got[1], (std::pair<int, std::string>{3, "second.v2"}));
    EXPECT_TRUE(w.replay.TakeDueShots().empty());
    EXPECT_EQ(w.replay.PendingShots(), std::vector<std::string>{"late"});
}

// A wait takes the latest line with its text since the section before began, or holds until one
// is written; the frame of that line is the wait's time. The line that ended one wait does not
// end the next, and a later section keeps its own times even when they are smaller than the
// first section's (replays joined one after another).
TEST(InputReplayTest, WaitHoldsUntilTheLogLineAndRestartsTheClock) {
    const char* text =
        "1.0 wait hall: ready   # the hall is open\n"
        "1.2 key down Space\n"
        "1.3 key up Space\n"
        "0.5 wait hall: ready\n"
        "0.2 mouse down 0 5 5\n"  // before the wait's time: at once when it ends
        "0.7 key down A\n";
    struct Case {
        const char* what;
        std::vector<int> logFrames;  // "hall: ready" is written during these frames
        int space, mouse, a, lastWaitingFrame;
    } cases[] = {
        // 0.8 s is 1.0 s of the replay, so 1.2 s falls at 1.0 s: frame 10. The second wait comes at
        // frame 11 (after the key up at 1.3 s) and holds until the line of frame 20.
        {"held", {8, 20}, 10, 21, 22, 20},
        // Written during frames 9 and 10, before the second wait is reached: the latest (1.0 s) is
        // its 0.5 s, so frame 11 is at 0.6 s and 0.7 s comes a frame later.
        {"already written", {8, 9, 10}, 10, 11, 12, 8},
    };
    for (const auto& c : cases) {
        ReplayWorld w(text);
        auto& e = w.replay.Entries();
        ASSERT_EQ(e.size(), 6u);
        EXPECT_EQ(e[0].kind, InputReplay::Kind::Wait);
        EXPECT_EQ(e[0].text, "hall: ready");
        EXPECT_EQ(e[3].kind, InputReplay::Kind::Wait);  // the second section keeps its place
        EXPECT_EQ(e[4].event.type, PlatformEventType::MouseDown);
        int space = -1, mouse = -1, a = -1, lastWaiting = -1;
        for (int f = 1; f <= 30; ++f) {
            if (f == 7) Log::Info("hall: not yet");
            World::Get().Frame();
            for (int lf : c.logFrames)
                if (lf == f) Log::Info("main: hall: ready");  // matches anywhere in the line
            if (Input::GetKeyDown(KeyCode::Space)) space = f;
            if (Input::GetMouseButtonDown(0)) mouse = f;
            if (Input::GetKeyDown(KeyCode::A)) a = f;
            if (w.replay.Waiting()) lastWaiting = f;
        }
        EXPECT_EQ(space, c.space) << c.what;
        EXPECT_EQ(mouse, c.mouse) << c.what;
        EXPECT_EQ(a, c.a) << c.what;
        EXPECT_EQ(lastWaiting, c.lastWaitingFrame) << c.what;
        EXPECT_TRUE(w.replay.Finished()) << c.what;
    }
}

// A wait whose line never comes says so once, after half a minute of game time.
TEST(InputReplayTest, AWaitThatNeverEndsIsReportedOnce) {
    auto log = std::make_shared<CaptureSink>();
    Log::AddSink(log);
    {
        ReplayWorld w("\n0.5 wait level: ready\n1 key down Space\n");
        for (int f = 1; f <= 400; ++f) World::Get().Frame();
        EXPECT_TRUE(w.replay.Waiting());
        EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    }
    Log::RemoveSink(log);
    EXPECT_EQ(log->Count("input replay line 2: still waiting for \"level: ready\" after 30 s"), 1u);
}

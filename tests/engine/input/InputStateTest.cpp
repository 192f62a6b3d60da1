// Input state: per-frame flags, touch phases in arrival order, and events that wait a frame.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputState.h"

using namespace engine;

namespace {
PlatformEvent Finger(PlatformEventType type, int64_t finger, float x, float y) {
    PlatformEvent e;
    e.type = type;
    e.finger = finger;
    e.x = x;
    e.y = y;
    return e;
}
PlatformEvent Mouse(PlatformEventType type, int button, float x, float y) {
    PlatformEvent e;
    e.type = type;
    e.button = button;
    e.x = x;
    e.y = y;
    return e;
}
}  // namespace

// A press and a release in one frame must not cancel out: each is seen by one frame.
TEST(InputStateTest, PressAndReleaseInOneFrameAreSplitAcrossFrames) {
    InputState s;
    s.Queue(Mouse(PlatformEventType::MouseDown, 0, 10, 20));
    s.Queue(Mouse(PlatformEventType::MouseUp, 0, 10, 20));
    s.BeginFrame();
    EXPECT_TRUE(s.MouseDown(0));
    EXPECT_TRUE(s.MouseHeld(0));
    EXPECT_FALSE(s.MouseUp(0));
    EXPECT_EQ(s.MousePosition(), Vector2(10, 20));
    s.BeginFrame();
    EXPECT_FALSE(s.MouseDown(0));
    EXPECT_TRUE(s.MouseUp(0));
    EXPECT_FALSE(s.MouseHeld(0));
    s.BeginFrame();
    EXPECT_FALSE(s.MouseUp(0));
}

// Touch phases: began, moved, stationary, ended, in arrival order, with deltas; ended touches
// leave the list the frame after.
TEST(InputStateTest, TouchPhasesFollowTheFingers) {
    InputState s;
    s.Queue(Finger(PlatformEventType::TouchDown, 7, 100, 100));
    s.Queue(Finger(PlatformEventType::TouchDown, 3, 200, 50));
    s.BeginFrame();
    ASSERT_EQ(s.TouchCount(), 2);
    EXPECT_EQ(s.Touches()[0].fingerId, 7);
    EXPECT_EQ(s.Touches()[1].fingerId, 3);
    EXPECT_EQ(s.Touches()[0].phase, TouchPhase::Began);

    s.Queue(Finger(PlatformEventType::TouchMove, 7, 110, 105));
    s.Queue(Finger(PlatformEventType::TouchMove, 7, 120, 110));
    s.BeginFrame();
    EXPECT_EQ(s.Touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(s.Touches()[0].deltaPosition, Vector2(20, 10));
    EXPECT_EQ(s.Touches()[1].phase, TouchPhase::Stationary);

    s.Queue(Finger(PlatformEventType::TouchUp, 7, 120, 110));
    s.Queue(Finger(PlatformEventType::TouchCancel, 3, 200, 50));
    s.BeginFrame();
    EXPECT_EQ(s.Touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(s.Touches()[1].phase, TouchPhase::Canceled);
    s.BeginFrame();
    EXPECT_EQ(s.TouchCount(), 0);
}

// A tap whose down and up arrive together still shows a began phase, then an ended one;
// events behind the waiting one keep their order.
TEST(InputStateTest, TapInOneFrameShowsBeganThenEnded) {
    InputState s;
    s.Queue(Finger(PlatformEventType::TouchDown, 1, 5, 5));
    s.Queue(Finger(PlatformEventType::TouchUp, 1, 5, 5));
    s.Queue(Finger(PlatformEventType::TouchDown, 2, 9, 9));
    s.BeginFrame();
    ASSERT_EQ(s.TouchCount(), 1);
    EXPECT_EQ(s.Touches()[0].phase, TouchPhase::Began);
    s.BeginFrame();
    ASSERT_EQ(s.TouchCount(), 2);
    EXPECT_EQ(s.Touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(s.Touches()[1].fingerId, 2);
    EXPECT_EQ(s.Touches()[1].phase, TouchPhase::Began);
}

// Keys: down/up flags, out-of-range codes ignored; arrows stand in for tilt without a sensor.
TEST(InputStateTest, KeysAndArrowTilt) {
    InputState s;
    PlatformEvent k;
    k.type = PlatformEventType::KeyDown;
    k.key = KeyCode::LeftArrow;
    s.Queue(k);
    k.key = static_cast<KeyCode>(100000);  // not a key: ignored
    s.Queue(k);
    s.BeginFrame();
    EXPECT_TRUE(s.KeyDown(KeyCode::LeftArrow));
    EXPECT_TRUE(s.KeyHeld(KeyCode::LeftArrow));
    EXPECT_FALSE(s.KeyHeld(static_cast<KeyCode>(100000)));
    EXPECT_EQ(s.Acceleration(), Vector3(-1, 0, -1));
    PlatformEvent a;
    a.type = PlatformEventType::Acceleration;
    a.x = 0.25f;
    a.y = 0.5f;
    a.z = -0.8f;
    s.Queue(a);
    s.BeginFrame();
    EXPECT_FALSE(s.KeyDown(KeyCode::LeftArrow));
    EXPECT_EQ(s.Acceleration(), Vector3(0.25f, 0.5f, -0.8f));  // a real sensor wins
}

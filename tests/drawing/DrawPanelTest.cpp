// The stroke tracing panel with injected mouse and touch input: the strict start and next radii,
// failing on an early lift, touch-finger rules, the win order and line mode.
#include "tests/drawing/DrawingWorld.h"

namespace drawing_test {
namespace {

struct Calls {
    std::vector<std::string> order;
    std::vector<int64_t> steps;
    int wins = 0, fails = 0, preWins = 0;
};

void Activate(DrawPanel* p, Calls& c, Transform* fly = nullptr, float flyTime = 0.2f) {
    p->ActiveDraw(
        fly, DrawPanel::Callback([&c] { ++c.wins, c.order.push_back("win"); }),
        ActionEx([&c](Value v) { c.steps.push_back(v.AsInt()), c.order.push_back("step"); }),
        DrawPanel::Callback([&c] { ++c.fails, c.order.push_back("fail"); }),
        DrawPanel::Callback([&c] { ++c.preWins, c.order.push_back("prewin"); }), flyTime);
}

class DrawPanelTest : public DrawingWorld {
protected:
    void MouseAt(Vector2 screen, bool down) {
        Input::InjectMouseButton(0, down, screen);
        Frames(1);
    }
    void MouseMove(Vector2 screen) {
        Input::InjectMouseMove(screen);
        Frames(1);
    }
};

// A press strictly within 200 px of the first point starts the stroke; the next point must then
// come strictly within 60 px.
TEST_F(DrawPanelTest, StartAndNextRadiiAreStrict) {
    struct Case {
        float startOffset, nextOffset;
        bool started, reached;
    } cases[] = {{150, 59, true, true}, {199.5f, 59.5f, true, true}, {200, 0, false, false}, {150, 60, true, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.startOffset);
        // First point at screen (80, 100), second at (140, 100) — above it the press lies.
        DrawPanel* p = Panel({{{-6, 0}, {-3, 0}, {0, 0}}});
        Calls calls;
        Activate(p, calls);
        MouseAt({80, 100 + c.startOffset}, true);
        EXPECT_EQ(p->CurPonitId, c.started ? 1 : 0);
        EXPECT_EQ(Shown(p, 0, 0), c.started);
        MouseMove({140, 100 + c.nextOffset});
        EXPECT_EQ(p->CurPonitId, c.reached ? 2 : (c.started ? 1 : 0));
        MouseAt({140, 100 + c.nextOffset}, false);
        Object::Destroy(p->GetNode());
        Frames(1);
    }
}

// Lifting before the end of a way wipes it, starts it again and reports the failure once; a
// new press traces it again.
TEST_F(DrawPanelTest, MouseLiftBeforeTheEndFails) {
    DrawPanel* p = Panel({{{-6, 0}, {-3, 0}, {0, 0}}});
    Calls c;
    Activate(p, c);
    MouseAt(Screen(-6, 0), true);
    MouseMove(Screen(-3, 0));
    EXPECT_TRUE(Shown(p, 0, 1));
    MouseAt(Screen(-3, 0), false);
    EXPECT_EQ(c.fails, 1);
    EXPECT_FALSE(Shown(p, 0, 0));
    EXPECT_FALSE(Shown(p, 0, 1));
    EXPECT_EQ(p->CurPonitId, 0);
    EXPECT_EQ(p->CurWayId, 0);
    MouseAt(Screen(-6, 0), true);
    EXPECT_TRUE(Shown(p, 0, 0));
    EXPECT_EQ(c.fails, 1);
}

// With the mouse the last point alone does not finish a way; the release does. Earlier ways
// report 0, the last its point count; without a fly node the win comes before that step report.
TEST_F(DrawPanelTest, MouseFinishesOnReleaseAndReportsSteps) {
    DrawPanel* p = Panel({{{-6, 0}, {-3, 0}}, {{2, 2}, {4, 2}, {6, 2}}});
    Calls c;
    Activate(p, c);
    MouseAt(Screen(-6, 0), true);
    MouseMove(Screen(-3, 0));
    Frames(3);
    EXPECT_EQ(p->CurWayId, 0);
    MouseAt(Screen(-3, 0), false);
    EXPECT_EQ(p->CurWayId, 1);
    EXPECT_EQ(c.fails, 0);
    MouseAt(Screen(2, 2), true);
    MouseMove(Screen(4, 2));
    MouseMove(Screen(6, 2));
    MouseAt(Screen(6, 2), false);
    EXPECT_EQ(c.steps, (std::vector<int64_t>{0, 3}));
    EXPECT_EQ(c.order, (std::vector<std::string>{"step", "win", "step"}));
    EXPECT_FALSE(p->DrawActived);
    // Input after the win is ignored; a new ActiveDraw traces again from way 0.
    MouseAt(Screen(-6, 0), true);
    EXPECT_EQ(p->CurWayId, 2);
    MouseAt(Screen(-6, 0), false);
    Activate(p, c);
    EXPECT_EQ(p->CurWayId, 0);
    EXPECT_TRUE(p->DrawActived);
}

// Touch: a second finger advances the stroke the first started; the stroke ends only when both
// are lifted; a way finished while the finger is down continues into the next way within the
// next radius, and lifting there with no point reached is not a failure.
TEST_F(DrawPanelTest, TouchFingersShareTheStroke) {
    MultiTouchManager::SetTouchPlatform(true);
    DrawPanel* p = Panel({{{-6, 0}, {-3, 0}, {0, 0}}, {{0, 3}, {3, 3}}});
    Calls c;
    Activate(p, c);
    TouchDown(1, {-6, 0});
    EXPECT_EQ(p->MouseDownFingerId, 1);
    TouchDown(2, {-3, 0});
    EXPECT_EQ(p->CurPonitId, 2);
    TouchUp(1, {-6, 0});
    EXPECT_EQ(c.fails, 0);
    TouchMove(2, {0, 0});
    EXPECT_EQ(p->CurWayId, 1);
    EXPECT_EQ(c.steps, std::vector<int64_t>{0});
    TouchUp(2, {0, 0});
    Frames(1);  // the stroke ends on the first frame without touches
    EXPECT_EQ(c.fails, 0);
    EXPECT_EQ(p->MouseDownFingerId, -1);

    // Touching the start and lifting at once fails (one point reached, way unfinished).
    TouchDown(3, {0, 3});
    TouchUp(3, {0, 3});
    Frames(1);
    EXPECT_EQ(c.fails, 1);
    EXPECT_EQ(p->CurPonitId, 0);
}

// The lift that finishes a way is not judged against the next way: lifting on a spot that is
// also the next way's start neither reaches it nor fails it, and other touches of the finishing
// frame do not advance the next way.
TEST_F(DrawPanelTest, FinishingLiftIsNotJudgedAgainstTheNextWay) {
    MultiTouchManager::SetTouchPlatform(true);
    DrawPanel* p = Panel({{{-6, 0}, {-3, 0}}, {{-3, 1}, {3, 1}}, {{3, -2}, {6, -2}}});
    Calls c;
    Activate(p, c);
    TouchDown(1, {-6, 0});
    TouchMove(1, {-3, 0});
    EXPECT_EQ(p->CurWayId, 1);
    TouchUp(1, {-3, 0});
    Frames(1);
    EXPECT_EQ(p->CurPonitId, 0);
    EXPECT_EQ(c.fails, 0);

    TouchDown(2, {-3, 1});
    Input::InjectTouch(3, PlatformEventType::TouchDown, Screen(3, -2));
    Input::InjectTouch(2, PlatformEventType::TouchMove, Screen(3, 1));
    Frames(1);
    EXPECT_EQ(p->CurWayId, 2);
    EXPECT_EQ(p->CurPonitId, 0);
    // From the next frame on the stroke goes on into the next way with any finger.
    TouchUp(2, {3, 1});
    EXPECT_EQ(p->CurPonitId, 1);
}

// With a fly node: PreWin, the fly, the last step report, and the win after the fly's legs; the
// leg time is read when the fly starts.
TEST_F(DrawPanelTest, WinFlyOrderAndTiming) {
    DrawPanel* p = Panel({{{-6, 0}, {-3, 0}, {0, 0}}});
    Node* fly = Node::Create("Fly");
    Calls c;
    Activate(p, c, fly->GetTransform(), 0.2f);
    p->FlyTime = 0.5f;  // a script's change before the win counts
    MouseAt(Screen(-6, 0), true);
    MouseMove(Screen(-3, 0));
    MouseMove(Screen(0, 0));
    const double winAt = Time::time() + 1.0 + 3 * 0.5;
    MouseAt(Screen(0, 0), false);
    EXPECT_EQ(c.order, (std::vector<std::string>{"prewin", "step"}));
    EXPECT_EQ(c.steps, std::vector<int64_t>{3});
    RunUntil(winAt - 0.1);
    EXPECT_EQ(c.wins, 0);
    RunUntil(winAt + 0.1);
    EXPECT_EQ(c.wins, 1);
    Vector3 end = fly->GetTransform()->GetPosition();
    EXPECT_NEAR(end.x, 0, 1e-3);
    EXPECT_NEAR(end.y, 0, 1e-3);
}

// Line mode: one image, child of the first point, spans to the furthest point reached; a
// failure hides it and a new stroke shows it again.
TEST_F(DrawPanelTest, LineModeStretchesOneBar) {
    DrawPanel* p = Panel({{{-6, 0}, {-3, 0}, {0, 0}, {3, 0}}});
    p->IsDrawLine = true;
    Calls c;
    Activate(p, c);
    MouseAt(Screen(-6, 0), true);
    MouseMove(Screen(-3, 0));
    MouseMove(Screen(0, 0));
    Transform* first = p->GetWayPoint(0, 0);
    ASSERT_EQ(first->GetChildCount(), 1);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(p->GetWayPoint(0, i)->GetChildCount(), 0);
    Node* bar = first->GetChild(0)->GetNode();
    EXPECT_TRUE(bar->GetActiveInHierarchy());
    MouseAt(Screen(0, 0), false);
    EXPECT_EQ(c.fails, 1);
    EXPECT_FALSE(bar->GetActiveInHierarchy());
    MouseAt(Screen(-6, 0), true);
    MouseMove(Screen(-3, 0));
    EXPECT_TRUE(bar->GetActiveInHierarchy());
}

// Queries out of range answer none or 0; bad layouts are error lines, never a crash.
TEST_F(DrawPanelTest, QueriesAndBadLayouts) {
    DrawPanel* p = Panel({{{-6, 0}, {-3, 0}}, {{0, 0}, {3, 0}}, {{0, 3}, {3, 3}}});
    EXPECT_EQ(p->GetWayPointCount(5), 0);
    EXPECT_EQ(p->GetWayPointEnd(5), nullptr);
    EXPECT_EQ(p->GetWayPointCount(-1), 0);
    EXPECT_EQ(p->GetWayPoint(0, 7), nullptr);
    EXPECT_EQ(p->GetWayPointEnd(1), p->GetWayPoint(1, 1));

    DrawPanel* empty = Panel({});
    Calls c;
    Activate(empty, c);
    EXPECT_EQ(c.wins, 1);  // nothing to trace: the figure is done at once
    DrawPanel* hollow = Panel({{}});
    Activate(hollow, c);
    MouseAt(Screen(0, 0), true);
    MouseAt(Screen(0, 0), false);
    bool named = false;
    for (auto& e : Errors()) named |= e.find("has no points") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
}  // namespace drawing_test

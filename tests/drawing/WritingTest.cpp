// The writing guide's wave timings, the circle judge on drawn shapes, and the digit keypad.
#include <cmath>

#include "drawing/FigureInput.h"
#include "drawing/GuideForWrite.h"
#include "drawing/JudgeDraw.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/drawing/DrawingWorld.h"

namespace drawing_test {
namespace {

class WritingTest : public DrawingWorld {
protected:
    GuideForWrite* Guide(int points) {
        Node* root = Node::Create("Guide");
        auto* g = root->AddComponent<GuideForWrite>();
        for (int i = 0; i < points; ++i) g->GuidePoints.emplace_back(Node::Create("G" + std::to_string(i), root->GetTransform())->GetTransform());
        Frames(1);
        return g;
    }
    static float ScaleOf(GuideForWrite* g, int i) { return g->GuidePoints[i]->GetLocalScale().x; }
};

// The wave: point 2 at once, 3 after 0.3 s, 4 after 0.6 s, each peaking half a pulse later, and
// the next wave after 2 + 0.3 * 2 s.
TEST_F(WritingTest, GuideWaveTimings) {
    GuideForWrite* g = Guide(7);
    g->SetStartStopIndex(2, 4);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(g->GuidePoints[i]->GetNode()->GetActiveInHierarchy(), i >= 2 && i <= 4) << i;
    const double t0 = Time::time();
    g->StartGuide();
    RunUntil(t0 + 0.5);
    EXPECT_NEAR(ScaleOf(g, 2), 2.0f, 0.05f);  // top of its pulse
    EXPECT_LT(ScaleOf(g, 3), 1.95f);          // still swelling
    EXPECT_NEAR(ScaleOf(g, 4), 1.0f, 1e-4f);  // not started
    RunUntil(t0 + 1.1);
    EXPECT_NEAR(ScaleOf(g, 4), 2.0f, 0.05f);
    RunUntil(t0 + 2.55);
    for (int i = 2; i <= 4; ++i) EXPECT_NEAR(ScaleOf(g, i), 1.0f, 0.02f) << i;
    RunUntil(t0 + 2.6 + 0.25);
    EXPECT_GT(ScaleOf(g, 2), 1.3f);  // the next wave began at 2.6 s
    g->StopGuide();
    RunUntil(t0 + 4);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(ScaleOf(g, i), 1.0f) << i;
}

// stopIndex past the list pulses what there is and waits by stopIndex; a reversed run is an
// error line and nothing moves.
TEST_F(WritingTest, GuideRunLimits) {
    GuideForWrite* g = Guide(5);
    const double t0 = Time::time();
    g->StartGuide();  // 0..10 over 5 points: restarts after 2 + 0.3 * 10 s
    RunUntil(t0 + 4.9);
    EXPECT_NEAR(ScaleOf(g, 0), 1.0f, 1e-4f);
    RunUntil(t0 + 5.25);
    EXPECT_GT(ScaleOf(g, 0), 1.3f);
    g->startIndex = 3;
    g->stopIndex = 1;
    g->StartGuide();
    RunUntil(Time::time() + 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ScaleOf(g, i), 1.0f);
    bool logged = false;
    for (auto& e : Errors()) logged |= e == "stopIndex < startIndex ??????????????????????????";
    EXPECT_TRUE(logged);
}

std::vector<Vector2> Arc(Vector2 c, float r, float fromDeg, float toDeg, float stepPx) {
    std::vector<Vector2> pts;
    const float len = std::fabs(toDeg - fromDeg) * 3.14159265f / 180 * r;
    const int n = std::max(2, static_cast<int>(len / stepPx));
    for (int i = 0; i <= n; ++i) {
        float a = (fromDeg + (toDeg - fromDeg) * i / n) * 3.14159265f / 180;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

// On a 1920x1080 screen a circle needs a path over 750 px that ends within 375 px of its start:
// a full circle of radius 150 counts; a line, a zig-zag, a half circle and a tiny circle do not.
TEST_F(WritingTest, CircleJudgeOnDrawnShapes) {
    std::vector<Vector2> zigzag;
    for (int i = 0; i < 40; ++i) zigzag.push_back({100.0f + 15 * i, i % 2 ? 120.0f : 100.0f});
    std::vector<Vector2> line;
    for (int i = 0; i < 80; ++i) line.push_back({100.0f + 12 * i, 300});
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        bool circle;
    } cases[] = {
        {"circle", Arc({960, 540}, 150, 0, 370, 12), true},
        {"line", line, false},
        {"zigzag", zigzag, false},
        {"half circle", Arc({960, 540}, 300, 0, 180, 12), false},
        {"tiny circle", Arc({960, 540}, 40, 0, 370, 11), false},
    };
    for (auto& c : cases) {
        Node* n = Node::Create(c.name);
        auto* j = n->AddComponent<JudgeDraw>();
        j->gestureDetector = c.points;
        EXPECT_EQ(j->IsGestureDone(1920, 1080), c.circle) << c.name;
    }
    // Two circles needed: one circle is not enough, a second one in the same stroke is.
    auto* j = Node::Create("two")->AddComponent<JudgeDraw>();
    j->numOfCircleToShow = 2;
    j->gestureDetector = Arc({960, 540}, 150, 0, 370, 12);
    EXPECT_FALSE(j->IsGestureDone(1920, 1080));
    EXPECT_EQ(j->gestureCount, 1);
    j->gestureDetector = Arc({960, 540}, 150, 10, 380, 12);
    EXPECT_TRUE(j->IsGestureDone(1920, 1080));
}

// Mouse circles through the component: the callback once with `once`, and a release between
// circles starts the count again.
TEST_F(WritingTest, CircleJudgeFromMouseStrokes) {
    auto* j = Node::Create("judge")->AddComponent<JudgeDraw>();
    int calls = 0;
    j->SetDrawEvent(true, JudgeDraw::Callback([&] { ++calls; }), 1);
    j->precision = 5;
    auto pts = Arc({200, 100}, 80, 0, 370, 8);
    Input::InjectMouseButton(0, true, pts[0]);
    Frames(1);
    for (auto& p : pts) {
        Input::InjectMouseMove(p);
        Frames(1);
    }
    Input::InjectMouseButton(0, false, pts.back());
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(j->start);
}

// Keys 4, 2, back, 7, 1 on three slots leave 4, 7, 1 and send "471" once.
TEST_F(WritingTest, KeypadFillsSlotsAndChecks) {
    Node* root = Node::Create("Keypad");
    auto* keypad = root->AddComponent<FigureInput>();
    std::map<std::string, Button*> keys;
    for (const char* d : {"1", "2", "4", "7"}) {
        Node* key = Node::Create(std::string("Key") + d, root->GetTransform());
        keys[d] = key->AddComponent<Button>();
        Node::Create("Label", key->GetTransform())->AddComponent<Text>()->SetText(d);
        keypad->InputBtns.emplace_back(keys[d]);
    }
    Node* back = Node::Create("Back", root->GetTransform());
    keypad->backSpace = back->AddComponent<Button>();
    for (int i = 0; i < 3; ++i) {
        auto* slot = Node::Create("Slot" + std::to_string(i), root->GetTransform())->AddComponent<Text>();
        slot->SetText("?");
        keypad->ShowTexts.emplace_back(slot);
    }
    std::vector<std::string> answers;
    keypad->SetAction(std::make_shared<CallBackFun>(ActionEx([&](Value v) { answers.push_back(v.AsString()); }), true));
    Frames(1);
    EXPECT_EQ(keypad->ShowTexts[0]->GetText(), "");
    for (const char* press : {"4", "2", "back", "7", "1"}) {
        Button* b = std::string(press) == "back" ? keypad->backSpace.Get() : keys[press];
        b->GetOnClick()->Invoke();
    }
    EXPECT_EQ(keypad->ShowTexts[0]->GetText(), "4");
    EXPECT_EQ(keypad->ShowTexts[1]->GetText(), "7");
    EXPECT_EQ(keypad->ShowTexts[2]->GetText(), "1");
    EXPECT_EQ(answers, std::vector<std::string>{"471"});
    keypad->GoCheck();  // a once-record is spent
    EXPECT_EQ(answers.size(), 1u);
    keys["2"]->GetOnClick()->Invoke();  // no empty slot: nothing
    EXPECT_EQ(keypad->ShowTexts[2]->GetText(), "1");
}

}  // namespace
}  // namespace drawing_test

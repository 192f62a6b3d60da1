// Generated image bursts: emission timing and count, life and fade, taps that pop once, loops;
// and a script tracing a panel through LuaCall.
#include "drawing/GenImgMgr.h"
#include "drawing/ImgObj.h"
#include "tests/drawing/DrawingWorld.h"

namespace drawing_test {
namespace {

class GenImgTest : public DrawingWorld {
protected:
    GenImgMgr* Manager() {
        Node* root = Node::Create("Gen");
        Node* sample = Node::Create("Sample", root->GetTransform());
        Node* star = Node::Create("Star", sample->GetTransform());
        star->AddComponent<ImgObj>()->TouchActive = true;
        sample->SetActive(false);
        Node::Create("Pool", root->GetTransform());
        auto* g = root->AddComponent<GenImgMgr>();
        Frames(1);
        return g;
    }
    static int Live(GenImgMgr* g) {
        int n = 0;
        for (int i = 0; i < g->Pool->GetChildCount(); ++i) n += !g->Pool->GetChild(i)->GetNode()->IsDestroyPending();
        return n;
    }
};

// With the defaults: the first image at once, then one every 0.05 s, 20 in 0.95 s; each one gone
// 3 s after its emission.
TEST_F(GenImgTest, BurstTimingAndLifetime) {
    GenImgMgr* g = Manager();
    const double t0 = Time::time();
    g->GenStart({});
    EXPECT_EQ(Live(g), 1);
    RunUntil(t0 + 0.47);
    EXPECT_EQ(Live(g), 10);
    RunUntil(t0 + 0.96);
    EXPECT_EQ(Live(g), 20);
    RunUntil(t0 + 3.02);
    EXPECT_EQ(Live(g), 19);  // the first is gone at 3 s
    RunUntil(t0 + 4.0);
    EXPECT_EQ(Live(g), 0);
}

// No fade with FadeTime 0: destroyed at LifeTime; a tap within 50 px pops the image, calls back
// once, stops it, and it is gone 2.1 s after the tap.
TEST_F(GenImgTest, TapPopsOnceAndNoFadeLifetime) {
    GenImgMgr* g = Manager();
    g->Amout = 1;
    g->FadeTime = 0;
    g->LifeTime = 10;
    g->SpeedYRange = {0, 0};
    g->SpeedXRange = {0, 0};
    g->Acc = {0, 0};
    g->Range = {0, 0};
    int taps = 0;
    g->GenStart(GenImgMgr::Callback([&] { ++taps; }));
    Frames(1);
    Node* img = g->Pool->GetChild(0)->GetNode();
    Vector2 at = Screen(0, 0);
    const double tapAt = Time::time();
    Input::InjectMouseButton(0, true, {at.x + 49, at.y});
    Frames(1);
    Input::InjectMouseButton(0, false, {at.x + 49, at.y});
    Frames(1);
    Input::InjectMouseButton(0, true, {at.x, at.y});
    Frames(1);
    EXPECT_EQ(taps, 1);
    RunUntil(tapAt + 0.2);
    auto* obj = img->GetComponent<ImgObj>();
    EXPECT_EQ(obj->Speed.x, 0);
    EXPECT_EQ(obj->Acc.y, 0);
    RunUntil(tapAt + 2.05);
    EXPECT_EQ(Live(g), 1);
    RunUntil(tapAt + 2.2);
    EXPECT_EQ(Live(g), 0);
}

// LoopRun starts a burst every GenTime seconds, even while the previous one still falls.
TEST_F(GenImgTest, LoopedBursts) {
    GenImgMgr* g = Manager();
    g->Amout = 2;
    g->LoopRun = true;
    g->GenTime = 4;
    g->RunTimer = Time::time();
    int emitted = 0;
    const double t0 = Time::time();
    for (int f = 0; f < 60 * 9; ++f) {
        int before = g->Pool->GetChildCount();
        Frames(1);
        emitted += std::max(0, g->Pool->GetChildCount() - before);
    }
    (void)t0;
    EXPECT_EQ(emitted, 4);  // bursts at about 4 s and 8 s
}

// A burst from a node without templates is an error line, not a crash.
TEST_F(GenImgTest, NoTemplatesIsAnError) {
    Node* root = Node::Create("Bare");
    auto* g = root->AddComponent<GenImgMgr>();
    Frames(1);
    g->GenStart({});
    Frames(3);
    bool logged = false;
    for (auto& e : Errors()) logged |= e.find("no image templates") != std::string::npos;
    EXPECT_TRUE(logged);
}

// A script activates a panel through LuaCall, traces it with the mouse and hears the win; the
// facade's queries answer from the panel.
TEST_F(GenImgTest, ScriptTracesThroughLuaCall) {
    DrawPanel* p = Panel({{{-6, 0}, {-3, 0}}});
    Env().Set("panel", Value(static_cast<Object*>(p->GetNode()->GetTransform())));
    Run(R"(
        result = {}
        LuaCall.ActiveDrawPanel(panel, nil, function() result[#result + 1] = "win" end,
            function(n) result[#result + 1] = "step " .. n end,
            function() result[#result + 1] = "fail" end)
        count = LuaCall.GetWayPointCount(panel, 0)
        none = LuaCall.GetWayPointCount(panel, 5)
        LuaCall.SetDrawPanelMode(panel, 3)
    )");
    EXPECT_TRUE(p->IsDrawLine);
    EXPECT_EQ(Run("return count").AsInt(), 2);
    EXPECT_EQ(Run("return none").AsInt(), 0);
    Input::InjectMouseButton(0, true, Screen(-6, 0));
    Frames(1);
    Input::InjectMouseMove(Screen(-3, 0));
    Frames(1);
    Input::InjectMouseButton(0, false, Screen(-3, 0));
    Frames(1);
    EXPECT_EQ(Run("return table.concat(result, ',')").AsString(), "win,step 2");
}

}  // namespace
}  // namespace drawing_test

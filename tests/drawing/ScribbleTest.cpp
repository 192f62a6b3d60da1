// The scribble tracer: follow (mouse and touch), clear-way and cover modes, tips, the win run,
// the facade.
#include "drawing/Painter.h"
#include "drawing/ScribbleDrawBhv.h"
#include "engine/render/SpriteRenderer.h"
#include "interaction/MultiTouchManager.h"
#include "tests/drawing/DrawingWorld.h"

namespace drawing_test {
namespace {

class ScribbleTest : public DrawingWorld {
protected:
    // A tracer over ways of world points (40 px apart = 2 units), ranges 30 / 60 px.
    ScribbleDrawBhv* Tracer(const std::vector<std::vector<Vector2>>& ways) {
        Node* root = Node::Create("Scribble");
        Node* waysNode = Node::Create("Ways", root->GetTransform());
        for (size_t w = 0; w < ways.size(); ++w) {
            Node* way = Node::Create("W" + std::to_string(w), waysNode->GetTransform());
            for (size_t p = 0; p < ways[w].size(); ++p)
                Node::Create("P" + std::to_string(p), way->GetTransform())->GetTransform()->SetPosition({ways[w][p].x, ways[w][p].y, 0});
        }
        auto* s = root->AddComponent<ScribbleDrawBhv>();
        s->CheckRange = 30;
        Frames(1);
        s->ActiveDraw(nullptr, [this] { heard.push_back("win"); }, ActionEx([this](Value v) { heard.push_back("step " + std::to_string(v.AsInt())); }),
                      [this] { heard.push_back("fail"); }, nullptr, 0.2f);
        return s;
    }
    // A cover-mode panel with two cover ways of `points` points on the lines y = 0 and y = 3,
    // from x = `from` every `step` units, ranges 30 / 60 px. Not yet activated.
    ScribbleDrawBhv* CoverPanel(int points, float from, float step) {
        Node* root = Node::Create("Cover");
        Node* cover = Node::Create("CoverWays", root->GetTransform());
        for (int w = 0; w < 2; ++w) {
            Node* way = Node::Create("C" + std::to_string(w), cover->GetTransform());
            for (int p = 0; p < points; ++p)
                Node::Create("P", way->GetTransform())->GetTransform()->SetPosition({from + step * p, 3.f * w, 0});
        }
        auto* s = root->AddComponent<ScribbleDrawBhv>();
        s->CheckRange = 30;
        s->FreeScribble = true;
        s->CoverWays = cover->GetTransform();
        Frames(1);
        return s;
    }
    void Hold(Vector2 world) {
        Input::InjectMouseMove(Screen(world.x, world.y));
        Frames(1);
    }
    std::vector<std::string> heard;
};

// A way of 5 points with FixedPointNum 1: releasing after 3 points fails and the next press
// continues at point 4 (3 of 0..4); releasing after 4 finishes the way (and, the last way,
// wins). A stroke starts within 60 px and follows within 30 px.
TEST_F(ScribbleTest, FollowModeFinishesWithOnePointLeft) {
    ScribbleDrawBhv* s = Tracer({{{-4, 0}, {-2, 0}, {0, 0}, {2, 0}, {4, 0}}});
    Press({-4, 2.9f});  // 58 px from the first point
    EXPECT_EQ(s->CurPonitId, 1);
    Hold({-2, 0});
    Hold({0, 0});
    Release({0, 0});
    EXPECT_EQ(heard, (std::vector<std::string>{"fail"}));
    EXPECT_EQ(s->CurPonitId, 3);
    Press({2, 0});
    EXPECT_EQ(s->CurPonitId, 4);
    Release({2, 0});
    EXPECT_EQ(heard, (std::vector<std::string>{"fail", "step 0", "win"}));
    EXPECT_FALSE(s->DrawActived);
}

// With notAutoActiveNext a finished way reports its step and stays current until GotoNextWay,
// which the facade's DrawActiveNextWay calls.
TEST_F(ScribbleTest, NotAutoActiveNextWaitsForTheScript) {
    ScribbleDrawBhv* s = Tracer({{{-4, 0}, {-2, 0}}, {{2, 0}, {4, 0}}});
    s->notAutoActiveNext = true;
    Press({-4, 0});
    Hold({-2, 0});
    Release({-2, 0});
    EXPECT_EQ(heard, (std::vector<std::string>{"step 0"}));
    EXPECT_EQ(s->CurWayId, 0);
    Env().Set("panel", Value(static_cast<Object*>(s->GetNode()->GetTransform())));
    Run("LuaCall.DrawActiveNextWay(panel); wid = LuaCall.GetCurWayId(panel); pid = LuaCall.GetCurWayPointId(panel)");
    EXPECT_EQ(Env().Get("wid").AsInt(), 1);
    EXPECT_EQ(Env().Get("pid").AsInt(), 0);
    EXPECT_EQ(Run("return LuaCall.GetWayPointCount(panel, 1)").AsInt(), 2);
    // The range tests from a script: the screen position when in range (nil otherwise), and the
    // first node of a list in range.
    Run(R"(
        bhv = panel.gameObject:GetComponent("ScribbleDrawBhv")
        near = bhv:CheckPointRange(bhv:GetWayPoint(1, 0), Vector3(250, 100, 0), 1)
        far = bhv:CheckPointRange(bhv:GetWayPoint(1, 0), Vector3(290, 100, 0), 1)
        first = bhv:CheckGroupRange(bhv:GetAllWayPoints(1), Vector3(285, 100, 0), 1).gameObject.name
    )");
    EXPECT_NEAR(Run("return near.x").AsNumber(), 240, 1e-3);
    EXPECT_TRUE(Run("return far == nil").AsBool());
    EXPECT_EQ(Run("return first").AsString(), "P1");
}

// Clear-way mode: a way is finished at release only once every object on its points is gone.
TEST_F(ScribbleTest, ClearWayActorNeedsEveryObjectGone) {
    ScribbleDrawBhv* s = Tracer({{{-4, 0}, {-2, 0}, {0, 0}}});
    s->DrawMode = DrawModeType::ClearWayActor;
    for (int i = 0; i < 3; ++i) Node::Create("Apple", s->GetWayPoint(0, i));
    Press({-4, 0});
    Hold({-2, 0});
    Hold({0, 0});
    Release({0, 0});  // the shrinks take 0.5 s: the objects are still there
    EXPECT_EQ(heard, (std::vector<std::string>{"fail"}));
    RunUntil(Time::time() + 0.6);
    s->CurPonitId = 0;
    Press({-4, 0});
    Release({-4, 0});
    EXPECT_EQ(heard, (std::vector<std::string>{"fail", "step 0", "win"}));
}

// Cover mode: a cover way of 3 points is done after two are rubbed away; starting the second
// cover way calls WinCallBack first.
TEST_F(ScribbleTest, CoverWaysAreDoneWithOnePointLeft) {
    ScribbleDrawBhv* s = CoverPanel(3, -5, 5);
    s->ActivePainter([this] { heard.push_back("win"); }, ActionEx([this](Value v) { heard.push_back("step " + std::to_string(v.AsInt())); }),
                     [this] { heard.push_back("rub"); }, [this] { heard.push_back("end"); }, nullptr, nullptr, "#FFFFFF");
    Press({-5, 0});
    EXPECT_EQ(s->coverPoints.size(), 2u);
    Hold({0, 0});
    EXPECT_EQ(heard, (std::vector<std::string>{"rub", "end", "step 0", "win"}));
    EXPECT_EQ(s->CurCoverWayId, 1);
    EXPECT_EQ(s->coverPoints.size(), 3u);
    Release({0, 0});
    // The rub that finished the first cover way is not judged again on the second.
    EXPECT_EQ(heard, (std::vector<std::string>{"rub", "end", "step 0", "win", "end"}));
}

// Rubbing plays the smear effect on every 121st held frame; without the effect camera
// "SCamera_FGO" that is the error "SCamera not found!!" and the painting goes on.
TEST_F(ScribbleTest, SmearEffectEvery121stHeldFrame) {
    ScribbleDrawBhv* s = CoverPanel(3, -5, 5);
    s->ActivePainter(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "#FF0000");
    auto smears = [&] {
        int n = 0;
        for (auto& e : Errors()) n += e == "SCamera not found!!";
        return n;
    };
    Press({-5, 4});  // the press frame, then the first held frame
    for (int i = 0; i < 119; ++i) Hold({-5, 4});
    EXPECT_EQ(smears(), 0);
    EXPECT_EQ(s->currFrame, 120);
    Hold({-5, 4});
    EXPECT_EQ(smears(), 1);
    EXPECT_EQ(s->currFrame, 0);
    Release({-5, 4});
}

// A release on a cover way that is not rubbed enough fails (EndDragCallBack first, with the
// points rubbed so far); one rubbed enough at release is finished there; after the last cover
// way a release neither wins nor fails again.
TEST_F(ScribbleTest, CoverReleaseIsJudged) {
    ScribbleDrawBhv* s = CoverPanel(4, -6, 4);
    s->FixedPointNum = 2;  // a cover way of 4 is finished at release with 2 rubbed
    s->ActivePainter([this] { heard.push_back("win"); }, ActionEx([this](Value v) { heard.push_back("step " + std::to_string(v.AsInt())); }),
                     nullptr, nullptr, [this] { heard.push_back("fail"); }, nullptr, "");
    s->SetDragCallBack(nullptr, ActionEx([this](Value v) { heard.push_back("end " + std::to_string(v.AsInt())); }));
    Press({-6, 0});
    Hold({-6, 0});
    Release({-6, 0});
    EXPECT_EQ(heard, (std::vector<std::string>{"end 1", "fail"}));
    EXPECT_EQ(s->CurCoverWayId, 0);
    Press({-2, 0});
    Hold({-2, 0});
    Release({-2, 0});
    EXPECT_EQ(heard, (std::vector<std::string>{"end 1", "fail", "end 2", "step 0", "win"}));
    EXPECT_EQ(s->CurCoverWayId, 1);
    // The last cover way: rubbed down to one point while held, which wins; the release after.
    heard.clear();
    Press({-6, 3});
    Hold({-6, 3});
    Hold({-2, 3});
    Hold({2, 3});
    EXPECT_EQ(heard, (std::vector<std::string>{"step 1", "win"}));
    EXPECT_FALSE(s->DrawActived);
    Release({2, 3});
    EXPECT_EQ(heard, (std::vector<std::string>{"step 1", "win"}));
}

// On touch devices a stroke starts within 60 px, follows within 30 px, and a way is finished as
// soon as its last point is reached, finger still down. The lift after that is not judged
// against the next way (no failure right after the step); a lift short of the end fails, the
// next touch continues at the first unreached point, and a lift with one point left finishes.
TEST_F(ScribbleTest, TouchPathFinishesUnderTheFinger) {
    MultiTouchManager::SetTouchPlatform(true);
    ScribbleDrawBhv* s = Tracer({{{-4, 0}, {-2, 0}, {0, 0}}, {{2, 0}, {4, 0}, {6, 0}}});
    ASSERT_TRUE(s->IsPhoneDevice);
    TouchDown(7, {-4, 2.9f});  // 58 px from the first point
    EXPECT_EQ(s->MouseDownFingerId, 7);
    EXPECT_EQ(s->CurPonitId, 1);
    TouchMove(7, {-2, 1.6f});  // 32 px: beyond the follow radius
    EXPECT_EQ(s->CurPonitId, 1);
    TouchMove(7, {-2, 1.4f});
    TouchMove(7, {0, 0});
    EXPECT_EQ(heard, (std::vector<std::string>{"step 0"}));
    EXPECT_EQ(s->CurWayId, 1);
    TouchUp(7, {0, 0});
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"step 0"}));
    EXPECT_EQ(s->MouseDownFingerId, -1);
    // Second way: a lift after one point fails; the next touch goes on at point 1.
    TouchDown(3, {2, 0});
    TouchUp(3, {2, 0});
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"step 0", "fail"}));
    EXPECT_EQ(s->CurPonitId, 1);
    TouchDown(4, {4, 0});
    EXPECT_EQ(s->CurPonitId, 2);
    TouchUp(4, {4, 0});
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"step 0", "fail", "step 1", "win"}));
}

// A finger that finishes a way and goes on into the next one in the same stroke is judged on
// that next way when it lifts.
TEST_F(ScribbleTest, TouchStrokeRunningIntoTheNextWayIsJudgedThere) {
    MultiTouchManager::SetTouchPlatform(true);
    ScribbleDrawBhv* s = Tracer({{{-4, 0}, {-2, 0}}, {{0, 0}, {2, 0}, {4, 0}}});
    TouchDown(1, {-4, 0});
    TouchMove(1, {-2, 0});
    TouchMove(1, {0, 0});
    EXPECT_EQ(s->CurWayId, 1);
    EXPECT_EQ(s->CurPonitId, 1);
    TouchUp(1, {0, 0});
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"step 0", "fail"}));
}

// Tips: the start arrow points along the way and hides after 2 s; with only the last point
// left no tip shows.
TEST_F(ScribbleTest, TipsShowAlongTheWay) {
    Node::Create("RunEnv")->AddComponent<RunEnv>();  // runs the delayed hides
    ScribbleDrawBhv* s = Tracer({{{-4, 0}, {-2, 0}, {0, 0}}});
    Node* tip = Node::Create("Tip");
    Node* end = Node::Create("End");
    s->StartTip = tip->GetTransform();
    s->EndTip = end->GetTransform();
    s->ShowTip(true);
    EXPECT_TRUE(tip->GetActiveInHierarchy());
    EXPECT_NEAR(tip->GetTransform()->GetPosition().x, -4, 1e-4f);
    EXPECT_NEAR(end->GetTransform()->GetPosition().x, 0, 1e-4f);
    RunUntil(Time::time() + 2.1);
    EXPECT_FALSE(tip->GetActiveInHierarchy());
    EXPECT_FALSE(end->GetActiveInHierarchy());
    s->CurPonitId = 2;
    end->SetActive(false);
    s->ShowTip(true);
    EXPECT_FALSE(tip->GetActiveInHierarchy());
    EXPECT_FALSE(end->GetActiveInHierarchy());
}

// The win run paints the whole figure along its path with a painter, then wins.
TEST_F(ScribbleTest, WinRunPaintsTheFigure) {
    ScribbleDrawBhv* s = Tracer({{{-1, 0}, {1, 0}}});
    auto pen = std::make_shared<Texture>(8, 8, Color::White());
    auto penMat = std::make_shared<Material>();
    penMat->SetMainTexture(pen.get());
    auto canvasMat = std::make_shared<Material>();
    Node* pn = Node::Create("Painter");
    auto* p = pn->AddComponent<Painter>();
    p->penMat = penMat.get();
    p->canvasMat = canvasMat.get();
    p->paintType = Painter::PaintType::DrawLine;
    p->Init();
    s->painter = p;
    s->DrawMode = DrawModeType::Line;
    Node* runner = Node::Create("Runner");
    runner->SetActive(false);
    Env().Set("panel", Value(static_cast<Object*>(s->GetNode()->GetTransform())));
    Env().Set("runner", Value(static_cast<Object*>(runner->GetTransform())));
    Run("LuaCall.SetWinFly(panel, runner, 0.1)");
    EXPECT_TRUE(runner->GetActiveInHierarchy());
    RunUntil(Time::time() + 1.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"win"}));
    // Points at -1 and +1 units = texture pixels 28 and 228 of the 256-px layer (100 px per unit).
    EXPECT_GT(p->m_rt->Pixels().At(128, 128) & 0xFF, 200u);
    EXPECT_GT(p->m_rt->Pixels().At(30, 128) & 0xFF, 200u);
}

// What reaching a point paints, by DrawMode: Scribble goes through the overlay layer of a
// ScribbleOverlay painter (the picture where the stroke went, the overlay cleared again); the
// other modes paint the paint layer directly.
TEST_F(ScribbleTest, TracedPointsPaintByMode) {
    struct Case { DrawModeType mode; Painter::PaintType type; uint32_t expect; };
    const Case cases[] = {
        {DrawModeType::Scribble, Painter::PaintType::ScribbleOverlay, 0x00FF00FFu},
        {DrawModeType::Line, Painter::PaintType::DrawLine, 0xFF0000FFu},
        {DrawModeType::Earse, Painter::PaintType::DrawLine, 0xFF0000FFu},
    };
    auto pen = std::make_shared<Texture>(8, 8, Color::White());
    auto picture = std::make_shared<Texture>(256, 256, Color(0, 1, 0, 1));
    for (const Case& c : cases) {
        heard.clear();
        ScribbleDrawBhv* s = Tracer({{{-0.5f, 0}, {0, 0}, {0.5f, 0}}});
        auto penMat = std::make_shared<Material>(), canvasMat = std::make_shared<Material>(), canvas2 = std::make_shared<Material>();
        penMat->SetMainTexture(pen.get());
        auto* p = Node::Create("Painter")->AddComponent<Painter>();
        p->penMat = penMat.get();
        p->canvasMat = canvasMat.get();
        p->canvasMat2 = canvas2.get();
        p->paintType = c.type;
        p->m_penColor = Color(1, 0, 0, 1);
        p->SetSourceTex(picture.get());
        p->Init();
        s->painter = p;
        s->DrawMode = c.mode;
        Press({-0.5f, 0});
        Hold({0, 0});
        Hold({0.5f, 0});
        Release({0.5f, 0});
        EXPECT_EQ(heard, (std::vector<std::string>{"step 0", "win"})) << static_cast<int>(c.mode);
        // Points at -0.5, 0 and 0.5 units: pixels 78, 128 and 178 of row 128.
        for (int x : {78, 128, 178}) EXPECT_EQ(p->m_rt->Pixels().At(x, 128), c.expect) << static_cast<int>(c.mode) << " " << x;
        if (p->m_rt2) {
            EXPECT_EQ(p->m_rt2->Pixels().At(128, 128) & 0xFF, 0u);
        }
    }
}

// Free mode without cover ways paints wherever the pointer goes (a colouring painter then shows
// the picture there); the release calls the end callback and ends the painter's stroke, and
// nothing is judged.
TEST_F(ScribbleTest, FreeModePaintsUnderThePointer) {
    Node* root = Node::Create("Free");
    auto* s = root->AddComponent<ScribbleDrawBhv>();
    s->FreeScribble = true;
    auto pen = std::make_shared<Texture>(8, 8, Color::White());
    auto penMat = std::make_shared<Material>(), canvasMat = std::make_shared<Material>();
    penMat->SetMainTexture(pen.get());
    canvasMat->SetColor("_Color", Color(1, 1, 1, 0));
    auto picture = std::make_shared<Texture>(256, 256, Color(1, 0.5f, 0, 1));
    Node* pn = Node::Create("Painter");
    pn->AddComponent<SpriteRenderer>();
    auto* p = pn->AddComponent<Painter>();
    p->penMat = penMat.get();
    p->canvasMat = canvasMat.get();
    p->SetSourceTex(picture.get());
    p->Init();
    s->painter = p;
    s->DrawMode = DrawModeType::Line;
    s->ActivePainter(nullptr, nullptr, nullptr, [this] { heard.push_back("end"); }, [this] { heard.push_back("fail"); }, nullptr, "");
    Press({-0.5f, 0});
    EXPECT_TRUE(s->_mouseIsDown);
    EXPECT_TRUE(HasLine("EnterSetDrawBegin"));
    MoveTo({-0.5f, 0}, {0.5f, 0}, 4);
    Release({0.5f, 0});
    EXPECT_EQ(heard, (std::vector<std::string>{"end"}));
    EXPECT_FALSE(s->_mouseIsDown);
    EXPECT_FALSE(p->m_isDrawing);
    // World -0.5 .. 0.5 is pixels 78 .. 178 of the 256-px layer on row 128.
    EXPECT_GT(p->m_rt->Pixels().At(128, 128) & 0xFF, 200u);
    EXPECT_EQ(pn->GetComponent<SpriteRenderer>()->GetSprite()->GetTexture(), p->DisplayTexture());
    EXPECT_EQ(p->DisplayTexture()->Pixels().At(128, 128), 0xFF8000FFu);
    EXPECT_EQ(p->DisplayTexture()->Pixels().At(128, 150) & 0xFF, 0u);
}

}  // namespace
}  // namespace drawing_test

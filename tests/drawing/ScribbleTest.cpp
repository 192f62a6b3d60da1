// The scribble tracer (follow, clear-way and cover modes, tips, the win run, the facade) and
// the boards: the writing board's zone order and the erase board's progress bar.
#include "drawing/BoardTip.h"
#include "drawing/DrawController.h"
#include "drawing/EarseController.h"
#include "drawing/PaintCompleteChecker.h"
#include "drawing/PainterCanva2Controller2.h"
#include "drawing/Painter.h"
#include "drawing/RenderTexturePainter.h"
#include "drawing/ScribbleDrawBhv.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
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
    Node* root = Node::Create("Cover");
    Node* cover = Node::Create("CoverWays", root->GetTransform());
    for (int w = 0; w < 2; ++w) {
        Node* way = Node::Create("C" + std::to_string(w), cover->GetTransform());
        for (int p = 0; p < 3; ++p) Node::Create("P", way->GetTransform())->GetTransform()->SetPosition({-5.f + 5 * p, 3.f * w, 0});
    }
    auto* s = root->AddComponent<ScribbleDrawBhv>();
    s->CheckRange = 30;
    s->FreeScribble = true;
    s->CoverWays = cover->GetTransform();
    Frames(1);
    s->ActivePainter([this] { heard.push_back("win"); }, ActionEx([this](Value v) { heard.push_back("step " + std::to_string(v.AsInt())); }),
                     [this] { heard.push_back("rub"); }, [this] { heard.push_back("end"); }, nullptr, nullptr, "#FFFFFF");
    Press({-5, 0});
    EXPECT_EQ(s->coverPoints.size(), 2u);
    Hold({0, 0});
    EXPECT_EQ(heard, (std::vector<std::string>{"rub", "end", "step 0", "win"}));
    EXPECT_EQ(s->CurCoverWayId, 1);
    EXPECT_EQ(s->coverPoints.size(), 3u);
    Release({0, 0});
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

class BoardTest : public DrawingWorld {
protected:
    void SetUp() override {
        DrawingWorld::SetUp();
        BoardTip::Install([this](const std::string& text, int) { tips.push_back(text); });
        RunEnv::SetMainCamera(camera);
    }
    void TearDown() override {
        BoardTip::Install(nullptr);
        DrawingWorld::TearDown();
    }
    std::vector<std::string> tips;
};

// A writing board in world units (RectTransforms under the main camera) with three zones.
const char* kWritingBoard = R"({ "nodes": [
    { "name": "Board", "transform": { "type": "RectTransform", "fields": { "sizeDelta": [16, 8] } },
      "components": [ { "type": "RawImage" } ],
      "children": [
        { "name": "Ways", "transform": { "type": "RectTransform" }, "children": [
          { "name": "W1", "transform": { "type": "RectTransform" }, "children": [
            { "name": "Z0", "transform": { "type": "RectTransform", "fields": { "anchoredPosition": [-5, 0], "sizeDelta": [2, 2] } } },
            { "name": "Z1", "transform": { "type": "RectTransform", "fields": { "anchoredPosition": [0, 0], "sizeDelta": [2, 2] } } },
            { "name": "Z2", "transform": { "type": "RectTransform", "fields": { "anchoredPosition": [5, 0], "sizeDelta": [2, 2] } } } ] } ] } ] } ] })";

// In order and released: success. First then third: failure and the writing is wiped. Back into
// the first after the second changes nothing. Only the first two: failure.
TEST_F(BoardTest, WritingBoardChecksZoneOrder) {
    Node* board = Load(kWritingBoard);
    auto pen = std::make_shared<Texture>(4, 4, Color::White());
    auto penMat = std::make_shared<Material>();
    auto canvasMat = std::make_shared<Material>();
    auto* p = board->AddComponent<Painter>();
    p->penMat = penMat.get();
    p->canvasMat = canvasMat.get();
    p->m_isUiCanvas = true;
    p->paintType = Painter::PaintType::DrawLine;
    p->Init();
    auto* d = board->AddComponent<DrawController>();
    d->painterCanvas = p;
    d->drawImage = pen.get();
    d->number = 2;
    Frames(2);
    ASSERT_EQ(d->ways.size(), 3u);
    auto stroke = [&](std::vector<float> xs) {
        Press({xs[0], 0});
        for (float x : xs) MoveTo({x, 0}, {x, 0}, 1);
        Release({xs.back(), 0});
    };
    stroke({-6.5f, -5, -2.5f, 0, -5, 2.5f, 5});
    EXPECT_EQ(tips, (std::vector<std::string>{"书写<2>成功"}));
    stroke({-6.5f, -5, 5});
    EXPECT_EQ(tips.back(), "书写<2>失败");
    int painted = 0;
    for (int y = 0; y < p->m_rt->Height(); ++y)
        for (int x = 0; x < p->m_rt->Width(); ++x) painted += (p->m_rt->Pixels().At(x, y) & 0xFF) > 0;
    EXPECT_EQ(painted, 0);
    stroke({-5, 0});
    EXPECT_EQ(tips.back(), "书写<2>失败");
    EXPECT_EQ(tips.size(), 3u);
}

// Erase board: after half of the check points are scratched the bar is 150 wide and the text
// reads "Progress:50%"; the reset brings the cover back and the bar to 0.
TEST_F(BoardTest, EraseBoardProgressBar) {
    Node* n = Node::Create("Earse");
    auto* painter = n->AddComponent<RenderTexturePainter>();
    auto pen = std::make_shared<Texture>(200, 200, Color::White());
    auto data = std::make_shared<ScribbleCheckData>();
    data->checkPoints = {{-3, 0}, {-1, 0}, {1, 0}, {3, 0}};
    auto* checker = n->AddComponent<PaintCompleteChecker>();
    checker->checkData = data.get();
    Node* bar = Node::Create("Bar");
    auto* barRect = bar->UseTransform<RectTransform>();
    Node* label = Node::Create("Label");
    auto* text = label->AddComponent<Text>();
    auto* e = n->AddComponent<EarseController>();
    e->proBar = barRect;
    e->proTex = text;
    Frames(1);
    painter->SetPenTex(pen.get());
    checker->Reset();
    e->OnClickReset();
    EXPECT_EQ(text->GetText(), "Progress:0%");
    Press({-3.5f, 0});
    MoveTo({-3.5f, 0}, {-0.6f, 0}, 3);
    Release({-0.6f, 0});
    EXPECT_FLOAT_EQ(checker->Progress(), 0.5f);
    EXPECT_FLOAT_EQ(barRect->GetSizeDelta().x, 150);
    EXPECT_EQ(text->GetText(), "Progress:50%");
    e->OnClickReset();
    EXPECT_EQ(checker->Progress(), 0);
    EXPECT_EQ(barRect->GetSizeDelta().x, 0);
}

// Layer-and-bake board: a stroke drawn over itself reaches the picture with one transparency
// everywhere (the layer keeps full alpha; the bake material carries penAlpha).
TEST_F(BoardTest, BakedStrokeHasOneTransparency) {
    Node* n = Node::Create("Bake");
    auto* rect = n->UseTransform<RectTransform>();
    rect->SetSizeDelta({64, 64});
    n->GetTransform()->SetPosition({200, 100, 0});  // local units = screen pixels around (200, 100)
    auto* raw = n->AddComponent<RawImage>();
    auto picture = std::make_shared<Texture>(64, 64, Color::White());
    raw->SetTexture(picture.get());
    auto pen = std::make_shared<Texture>(8, 8, Color::White());
    auto penMat = std::make_shared<Material>();
    penMat->SetMainTexture(pen.get());
    auto canvasMat = std::make_shared<Material>();
    auto bakeMat = std::make_shared<Material>();
    Node* layer = Node::Create("Layer", n->GetTransform());  // the painter over the picture
    layer->UseTransform<RectTransform>()->SetSizeDelta({64, 64});
    layer->AddComponent<RawImage>();
    auto* p = layer->AddComponent<Painter>();
    p->penMat = penMat.get();
    p->canvasMat = canvasMat.get();
    p->m_isUiCanvas = true;
    p->paintType = Painter::PaintType::DrawLine;
    p->m_renderTexWidth = p->m_renderTexHeight = 64;
    p->Init();
    auto* board = n->AddComponent<PainterCanva2Controller2>();
    board->rawImg = raw;
    board->painterCanvas = p;
    board->drawOtherRtMat = bakeMat.get();
    board->penAlpha = 0.5f;
    board->penColor = Color(1, 0, 0, 0.3f);  // its alpha is forced to 1
    Frames(1);
    ASSERT_TRUE(board->_rt);
    EXPECT_EQ(raw->GetTexture(), board->_rt.Get());
    Input::InjectMouseButton(0, true, {185, 100});
    Frames(1);
    for (float x : {195.f, 205.f, 215.f, 205.f, 195.f, 200.f}) {
        Input::InjectMouseMove({x, 100});
        Frames(1);
    }
    Input::InjectMouseButton(0, false, {200, 100});
    Frames(1);
    const Bitmap& baked = board->_rt->Pixels();
    // Pixel (x, y) of the picture is local (x - 32, 32 - y): screen (168 + x, 132 - y).
    const uint32_t once = baked.At(18, 32), crossed = baked.At(42, 32);
    EXPECT_EQ(once, crossed);
    EXPECT_EQ(once >> 24, 0xFFu);              // red stays full
    EXPECT_NEAR((once >> 16) & 0xFF, 128, 2);  // green and blue halved: half transparent red
    EXPECT_EQ(baked.At(32, 5), 0xFFFFFFFFu);   // untouched picture
    EXPECT_EQ(p->m_rt->Pixels().At(42, 32) & 0xFF, 0u);  // the layer is cleared after the bake
}

}  // namespace
}  // namespace drawing_test

// The painting boards: free drawing with its toolbars, layer-and-bake, overlay and stroke
// colouring, the erase board's progress bar and the writing board's zone order (its verdicts
// shown as the UI manager's toasts).
#include "drawing/DrawController.h"
#include "drawing/EarseController.h"
#include "drawing/PaintCanvas2Controller.h"
#include "drawing/PaintCompleteChecker.h"
#include "drawing/PainterCanva2Controller2.h"
#include "drawing/Painter.h"
#include "drawing/PenSetting.h"
#include "drawing/RenderTexturePainter.h"
#include "drawing/ScribbleImage2Controller.h"
#include "drawing/ScribbleImageController.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "services/UiMgr.h"
#include "tests/drawing/DrawingWorld.h"

namespace drawing_test {
namespace {

class BoardTest : public DrawingWorld {
protected:
    void SetUp() override {
        DrawingWorld::SetUp();
        RunEnv::SetMainCamera(camera);
        // The UI manager with its toast layer and template.
        Node* root = Node::Create("UiMgr");
        root->UseTransform<RectTransform>();
        Node::Create("Single", root->GetTransform())->UseTransform<RectTransform>();
        Node::Create("Multi", root->GetTransform())->UseTransform<RectTransform>();
        Node* tips = Node::Create("Tips", root->GetTransform());
        tips->UseTransform<RectTransform>();
        tips->AddComponent<Canvas>();
        Node* sample = Node::Create("Sample", tips->GetTransform());
        sample->UseTransform<RectTransform>();
        Node* txt = Node::Create("Txt", sample->GetTransform());
        txt->UseTransform<RectTransform>();
        txt->AddComponent<Text>();
        sample->SetActive(false);
        ui = root->AddComponent<UiMgr>();
    }
    // Every toast shown or waiting, in order.
    std::vector<std::string> Tips() const {
        std::vector<std::string> out;
        Transform* layer = ui->Tips->GetTransform();
        for (int i = 0; i < layer->GetChildCount(); ++i) {
            Transform* toast = layer->GetChild(i);
            if (toast->GetNode() == ui->TipSample.Get()) continue;
            if (Transform* txt = toast->Find("Txt")) out.push_back(txt->GetNode()->GetComponent<Text>()->GetText());
        }
        for (const TipsMsg& m : ui->tipMsgQueue) out.push_back(m.msg);
        return out;
    }
    // A sprite painter at the world origin (100 texture pixels per unit: world x maps to pixel
    // 100 x + W / 2) with its own pen and canvas materials.
    Painter* SpritePainter(Node* n, Painter::PaintType type, int w = 256, int h = 128, int pen = 8) {
        n->AddComponent<SpriteRenderer>();
        auto* p = n->AddComponent<Painter>();
        keep.push_back(std::make_shared<Texture>(pen, pen, Color::White()));
        auto penMat = std::make_shared<Material>(), canvasMat = std::make_shared<Material>();
        penMat->SetMainTexture(static_cast<Texture*>(keep.back().get()));
        p->penMat = penMat.get();
        p->canvasMat = canvasMat.get();
        keep.push_back(penMat);
        keep.push_back(canvasMat);
        p->paintType = type;
        p->m_renderTexWidth = w;
        p->m_renderTexHeight = h;
        return p;
    }
    static uint32_t Px(const RenderTexture* rt, int x, int y) { return rt->Pixels().At(x, y); }
    static int Alpha(const RenderTexture* rt, int x, int y) { return static_cast<int>(Px(rt, x, y) & 0xFF); }
    static int Painted(const RenderTexture* rt) {
        int n = 0;
        for (int y = 0; y < rt->Height(); ++y)
            for (int x = 0; x < rt->Width(); ++x) n += Alpha(rt, x, y) > 0;
        return n;
    }
    UiMgr* ui = nullptr;
    std::vector<std::shared_ptr<Object>> keep;
};

// The free drawing board copies its toolbar into the painter at every physics step: the pen of
// the first active pen toggle, the colour of the first active colour toggle (white for a pen
// with its own colours; untouched while the rainbow toggle is on), the sliders, erase and mode.
// A press taps, a held button draws, the release ends the stroke; the clear button wipes.
TEST_F(BoardTest, FreeDrawingBoardFollowsItsToolbar) {
    Painter* p = SpritePainter(Node::Create("Canvas"), Painter::PaintType::DrawLine);
    p->Init();
    auto bar = [&](const char* name) { return Node::Create(name)->AddComponent<ToggleGroup>(); };
    ToggleGroup* pens = bar("Pens");
    ToggleGroup* colours = bar("Colours");
    auto item = [&](ToggleGroup* g, Color c, Texture* tex) {
        Node* n = Node::Create("Item", g->GetTransform());
        n->UseTransform<RectTransform>();
        auto* img = n->AddComponent<engine::Image>();
        img->color = c;
        if (tex) {
            auto sprite = Sprite::Create(tex, Rect(0, 0, static_cast<float>(tex->Width()), static_cast<float>(tex->Height())));
            img->SetSprite(sprite.get());
            keep.push_back(sprite);
        }
        auto* t = n->AddComponent<Toggle>();
        t->SetGroup(g);
        return t;
    };
    auto round = std::make_shared<Texture>(6, 6, Color::White()), stamp = std::make_shared<Texture>(4, 4, Color(0, 1, 0, 1));
    Toggle* roundPen = item(pens, Color::White(), round.get());
    Toggle* stampPen = item(pens, Color::White(), stamp.get());
    stampPen->GetNode()->AddComponent<PenSetting>()->isRawImg = true;
    Toggle* red = item(colours, Color(1, 0, 0, 1), nullptr);
    Toggle* blue = item(colours, Color(0, 0, 1, 1), nullptr);
    auto slider = [&](float max, float v) {
        auto* s = Node::Create("Slider")->AddComponent<Slider>();
        s->SetMaxValue(max);
        s->SetValue(v);
        return s;
    };
    auto toggle = [&] { return Node::Create("Toggle")->AddComponent<Toggle>(); };
    auto* b = Node::Create("Board")->AddComponent<PaintCanvas2Controller>();
    b->painterCanvas = p;
    b->leftBar = pens;
    b->rightBar = colours;
    b->penScaleBar = slider(4, 2);
    b->penAlphaBar = slider(1, 0.5f);
    b->penLerp = slider(1, 0.1f);
    b->isEarseBar = toggle();
    b->isColorfulBar = toggle();
    roundPen->SetIsOn(true);
    red->SetIsOn(true);
    Frames(2);
    EXPECT_EQ(p->PenTexture(), round.get());
    EXPECT_EQ(p->m_penColor, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(p->brushScale, 2);
    EXPECT_FLOAT_EQ(p->drawLerpDamp, 0.1f);
    EXPECT_FLOAT_EQ(p->penMat->GetFloat("_Alpha"), 0.5f);
    EXPECT_EQ(p->paintType, Painter::PaintType::DrawLine);
    EXPECT_FALSE(p->GetIsErase());

    struct Step { Toggle* on; bool rainbow; Color pen; Painter::PaintType mode; };
    const Step steps[] = {
        {nullptr, true, Color(1, 0, 0, 1), Painter::PaintType::DrawColorfulLine},  // rainbow: colour kept
        {blue, true, Color(1, 0, 0, 1), Painter::PaintType::DrawColorfulLine},     // bar ignored
        {nullptr, false, Color(0, 0, 1, 1), Painter::PaintType::DrawLine},         // off: the bar again
        {stampPen, false, Color::White(), Painter::PaintType::DrawLine},           // own colours
    };
    for (const Step& s : steps) {
        if (s.on) s.on->SetIsOn(true);
        b->isColorfulBar->SetIsOn(s.rainbow);
        Frames(2);
        EXPECT_EQ(p->m_penColor, s.pen) << s.rainbow;
        EXPECT_EQ(p->paintType, s.mode);
    }
    EXPECT_EQ(p->PenTexture(), stamp.get());

    // Draw with the round pen (r = 2 x 6 / 2 = 6 px) from world -0.5 to 0.5 (pixels 78..178).
    roundPen->SetIsOn(true);
    b->penAlphaBar->SetValue(1);
    Frames(2);
    Press({-0.5f, 0});
    EXPECT_TRUE(b->_isMouseDown);
    EXPECT_GT(Alpha(p->m_rt.Get(), 78, 64), 0);  // the tap
    MoveTo({-0.5f, 0}, {0.5f, 0}, 4);
    Release({0.5f, 0});
    EXPECT_FALSE(b->_isMouseDown);
    EXPECT_FALSE(p->m_isDrawing);
    EXPECT_EQ(Px(p->m_rt.Get(), 128, 64), 0x0000FFFFu);
    EXPECT_EQ(Alpha(p->m_rt.Get(), 128, 80), 0);
    // The eraser takes it away again.
    b->isEarseBar->SetIsOn(true);
    Frames(2);
    EXPECT_TRUE(p->GetIsErase());
    EXPECT_EQ(p->penMat->GetFloat("_BlendSrc"), 0);
    DragMouse({-0.1f, 0}, {0.1f, 0});
    EXPECT_EQ(Alpha(p->m_rt.Get(), 128, 64), 0);
    EXPECT_GT(Alpha(p->m_rt.Get(), 90, 64), 0);
    b->OnClickClearCanvas();
    EXPECT_EQ(Painted(p->m_rt.Get()), 0);
}

// The overlay colouring board paints each frame's piece on the overlay layer, bakes it into the
// paint layer through the second canvas (the source picture where the stroke went) and clears
// the overlay; a new picture colours the next strokes.
TEST_F(BoardTest, OverlayColouringBoardRevealsThePicture) {
    Painter* p = SpritePainter(Node::Create("Canvas"), Painter::PaintType::ScribbleOverlay);
    auto canvas2 = std::make_shared<Material>();
    p->canvasMat2 = canvas2.get();
    auto green = std::make_shared<Texture>(256, 128, Color(0, 1, 0, 1)), red = std::make_shared<Texture>(256, 128, Color(1, 0, 0, 1));
    p->SetSourceTex(green.get());
    p->Init();
    auto* b = Node::Create("Board")->AddComponent<ScribbleImage2Controller>();
    b->painter = p;
    DragMouse({-0.5f, 0}, {0, 0});
    EXPECT_EQ(Px(p->m_rt.Get(), 100, 64), 0x00FF00FFu);
    EXPECT_EQ(Alpha(p->m_rt.Get(), 100, 90), 0);
    EXPECT_EQ(Painted(p->m_rt2.Get()), 0);
    EXPECT_FALSE(b->_mouseIsDown);
    EXPECT_FALSE(p->m_isDrawing);
    b->ChangeScribbleTexture(red.get());
    EXPECT_EQ(canvas2->GetTexture("_SourceTex"), red.get());
    DragMouse({-0.25f, 0}, {0.5f, 0});
    EXPECT_EQ(Px(p->m_rt.Get(), 110, 64), 0xFF0000FFu);
    EXPECT_EQ(Px(p->m_rt.Get(), 170, 64), 0xFF0000FFu);
    EXPECT_EQ(Px(p->m_rt.Get(), 80, 64), 0x00FF00FFu);  // earlier colouring stays
}

// The stroke colouring board: its own painter (None) erases under the stroke while the temp
// painter (Scribble) colours the piece, which is stamped back in the source picture's colours;
// the temp layer is cleared every frame and the own pen is 0.92 of the temp one.
TEST_F(BoardTest, StrokeColouringBoardStampsThePicture) {
    Node* n = Node::Create("Board");
    auto* own = n->AddComponent<RenderTexturePainter>();
    own->m_canvasWidth = 256;
    own->m_canvasHeight = 128;
    auto picture = std::make_shared<Texture>(256, 128, Color(0, 0, 1, 1));
    own->SetSourceTexture(picture.get());
    Node* tn = Node::Create("Temp", n->GetTransform());
    auto* temp = tn->AddComponent<RenderTexturePainter>();
    temp->m_canvasWidth = 256;
    temp->m_canvasHeight = 128;
    temp->brushScale = 10;
    auto* b = n->AddComponent<ScribbleImageController>();
    b->tempPainter = temp;
    Frames(1);
    ASSERT_TRUE(own->IsInited() && temp->IsInited());
    EXPECT_EQ(own->rtPaintType, RenderTexturePainter::PaintType::None);
    EXPECT_EQ(temp->rtPaintType, RenderTexturePainter::PaintType::Scribble);
    EXPECT_FLOAT_EQ(own->brushScale, 9.2f);
    DragMouse({-0.5f, 0}, {0.5f, 0});
    EXPECT_EQ(temp->GetSourceTexture(), picture.get());
    for (int x : {78, 128, 178}) EXPECT_EQ(Px(own->m_rt.Get(), x, 64), 0x0000FFFFu) << x;
    EXPECT_EQ(Alpha(own->m_rt.Get(), 128, 100), 0);
    EXPECT_EQ(Painted(temp->m_rt.Get()), 0);
    EXPECT_EQ(temp->canvasMat->GetFloat("_BlendSrc"), 1);
    EXPECT_EQ(temp->canvasMat->GetFloat("_BlendDst"), 0);
    EXPECT_FALSE(own->GetIsErase());
    // Both are shown on display quads of their own.
    EXPECT_NE(n->GetComponent<SpriteRenderer>(), nullptr);
    EXPECT_NE(tn->GetComponent<SpriteRenderer>(), nullptr);
}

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
    EXPECT_EQ(Tips(), (std::vector<std::string>{"书写<2>成功"}));
    stroke({-6.5f, -5, 5});
    EXPECT_EQ(Tips().back(), "书写<2>失败");
    int painted = 0;
    for (int y = 0; y < p->m_rt->Height(); ++y)
        for (int x = 0; x < p->m_rt->Width(); ++x) painted += (p->m_rt->Pixels().At(x, y) & 0xFF) > 0;
    EXPECT_EQ(painted, 0);
    stroke({-5, 0});
    // The toasts of the UI manager come one after another: the first shows, two wait.
    EXPECT_EQ(Tips(), (std::vector<std::string>{"书写<2>成功", "书写<2>失败", "书写<2>失败"}));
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
    // While drawing, the layer shows through its canvas: faded to penAlpha, inside the picture.
    RenderTexture* preview = p->DisplayTexture();
    ASSERT_NE(preview, p->m_rt.Get());
    EXPECT_EQ(layer->GetComponent<RawImage>()->GetTexture(), preview);
    EXPECT_NEAR(static_cast<int>(preview->Pixels().At(42, 32) & 0xFF), 128, 1);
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

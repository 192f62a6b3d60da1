// The painter on CPU rows: taps at the texture edge, zero-length strokes, stamp spacing 0,
// erase, reset and finished states, the erase flag's settings, the colour cycle, dirty
// rectangles, what the node shows (the revealed picture, masks), painting on meshes; the
// coverage checkers against the plain rule; the facade from Lua.
#include <random>

#include "drawing/CoverageIndex.h"
#include "drawing/LuaCallDrawing.h"
#include "drawing/PaintBlend.h"
#include "drawing/PainterProgressChecker.h"
#include "drawing/Painter.h"
#include "drawing/RenderTexturePainter.h"
#include "engine/physics/collision3d/BoxCollider.h"
#include "engine/physics/collision3d/MeshCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RawImage.h"
#include "tests/drawing/DrawingWorld.h"

namespace drawing_test {
namespace {

class PainterTest : public DrawingWorld {
protected:
    // A painter on a node of its own (a UI painter: positions local to its rectangle, pivot at
    // the centre) with a W x H layer and an opaque white pen of `pen` pixels.
    Painter* Make(Painter::PaintType type, bool vector, int w = 64, int h = 64, int pen = 8, bool ui = true) {
        Node* n = Node::Create("Painter");
        auto* p = n->AddComponent<Painter>();
        penTex = std::make_shared<Texture>(pen, pen, Color::White());
        penMat = std::make_shared<Material>();
        penMat->SetMainTexture(penTex.get());
        canvasMat = std::make_shared<Material>();
        p->penMat = penMat.get();
        p->canvasMat = canvasMat.get();
        p->paintType = type;
        p->useVectorGraphic = vector;
        p->m_isUiCanvas = ui;
        p->m_renderTexWidth = w;
        p->m_renderTexHeight = h;
        p->Init();
        return p;
    }
    // Local position of a texture pixel (x right, y down from the top left).
    static Vector3 AtPixel(const Painter* p, float x, float y) {
        return Vector3(x - p->m_renderTexWidth / 2.f, p->m_renderTexHeight / 2.f - y, 0);
    }
    static int Alpha(const Painter* p, int x, int y) { return static_cast<int>(p->m_rt->Pixels().At(x, y) & 0xFF); }
    static int Painted(const Painter* p) {
        int n = 0;
        for (int y = 0; y < p->m_rt->Height(); ++y)
            for (int x = 0; x < p->m_rt->Width(); ++x) n += Alpha(p, x, y) > 0;
        return n;
    }
    std::shared_ptr<Texture> penTex;
    std::shared_ptr<Material> penMat, canvasMat;
    std::vector<std::shared_ptr<Material>> keepMats;  // materials of earlier painters of a test
};

// Taps use texture coordinates in the unit square: u = 1.0 draws nothing, u = 0.99 draws a
// stamp half outside the right edge (clipped, only its inner half lands).
TEST_F(PainterTest, TapAtTheTextureEdge) {
    Painter* p = Make(Painter::PaintType::DrawLine, true);
    p->ClickDraw(AtPixel(p, 64, 32), nullptr, nullptr, 1, nullptr, nullptr, true);
    EXPECT_EQ(Painted(p), 0);
    p->ClickDraw(AtPixel(p, 63.36f, 32), nullptr, nullptr, 1, nullptr, nullptr, true);
    EXPECT_GT(Alpha(p, 63, 32), 200);
    EXPECT_EQ(Painted(p), 5 * 8);  // columns 59..63 of an 8 x 8 stamp from 59.36, snapped to 59
    EXPECT_EQ(p->m_rt->Dirty().Area(), 64 * 64);  // the reset before marked all; a fresh texture
}

// The first Drawing of a stroke (also right after a tap) is a zero-length segment: stamp rows
// paint nothing, vector strokes paint a disc of radius r; the same position again too.
TEST_F(PainterTest, ZeroLengthSegments) {
    Painter* rows = Make(Painter::PaintType::DrawLine, false);
    rows->Drawing(AtPixel(rows, 32, 32), nullptr, nullptr, false, true);
    rows->Drawing(AtPixel(rows, 32, 32), nullptr, nullptr, false, true);
    EXPECT_EQ(Painted(rows), 0);
    Painter* vec = Make(Painter::PaintType::DrawLine, true);
    vec->ClickDraw(AtPixel(vec, 10, 10), nullptr, nullptr, 1, nullptr, nullptr, true);
    vec->m_rt->ClearDirty();
    vec->Drawing(AtPixel(vec, 32, 32), nullptr, nullptr, false, true);
    // r = 8 * 0.5: pixel centres within 4 of (32, 32), about pi * 16.
    EXPECT_GT(Alpha(vec, 32, 32), 200);
    EXPECT_EQ(Alpha(vec, 37, 32), 0);
    EXPECT_NEAR(Painted(vec) - 64, 50, 8);
    // Only the disc's rectangle is marked for upload.
    EXPECT_LE(vec->m_rt->Dirty().w, 9);
    EXPECT_LE(vec->m_rt->Dirty().h, 9);
}

// A stamp spacing of 0 (damp 0, or no pen texture) paints one stamp per call instead of
// looping forever.
TEST_F(PainterTest, ZeroSpacingPaintsOneStamp) {
    Painter* p = Make(Painter::PaintType::DrawLine, false);
    p->drawLerpDamp = 0;
    p->Drawing(AtPixel(p, 10, 32), nullptr, nullptr, false, true);
    p->Drawing(AtPixel(p, 50, 32), nullptr, nullptr, false, true);
    EXPECT_EQ(Painted(p), 64);  // one 8 x 8 stamp at the segment's start
    EXPECT_GT(Alpha(p, 10, 32), 0);
    EXPECT_EQ(Alpha(p, 50, 32), 0);
}

// A dense stamp row covers its segment; erasing over it restores transparency.
TEST_F(PainterTest, EraseRestoresTransparency) {
    Painter* p = Make(Painter::PaintType::DrawLine, false);
    p->Drawing(AtPixel(p, 10, 32), nullptr, nullptr, false, true);
    p->Drawing(AtPixel(p, 50, 32), nullptr, nullptr, false, true);
    p->EndDraw();
    EXPECT_EQ(Alpha(p, 30, 32), 255);
    p->SetIsErase(true);
    EXPECT_EQ(penMat->GetFloat("_BlendSrc"), 0);
    EXPECT_EQ(penMat->GetFloat("_BlendDst"), 10);
    EXPECT_EQ(penMat->GetFloat("_FactorA"), 0);
    p->Drawing(AtPixel(p, 5, 32), nullptr, nullptr, false, true);
    p->Drawing(AtPixel(p, 58, 32), nullptr, nullptr, false, true);
    EXPECT_EQ(Painted(p), 0);
}

// The erase flag: before Init it is only stored; the current value leaves the materials alone;
// painting destinations per mode.
TEST_F(PainterTest, EraseFlagSettings) {
    Node* n = Node::Create("Lazy");
    auto* lazy = n->AddComponent<Painter>();
    auto mat = std::make_shared<Material>();
    lazy->penMat = mat.get();
    lazy->SetIsErase(true);
    EXPECT_TRUE(lazy->GetIsErase());
    EXPECT_FALSE(mat->HasProperty("_BlendSrc"));

    struct Case { Painter::PaintType type; int dst; };
    for (Case c : {Case{Painter::PaintType::DrawLine, 10}, Case{Painter::PaintType::Scribble, 1}, Case{Painter::PaintType::None, 5}}) {
        Painter* p = Make(c.type, true);
        EXPECT_EQ(penMat->GetFloat("_BlendSrc"), 5);
        EXPECT_EQ(penMat->GetFloat("_BlendDst"), c.dst) << static_cast<int>(c.type);
        penMat->SetFloat("_BlendDst", 99);
        p->SetIsErase(false);  // the current value: untouched
        EXPECT_EQ(penMat->GetFloat("_BlendDst"), 99);
    }
    Node* bare = Node::Create("Bare");
    EXPECT_FALSE((bare->AddComponent<Painter>()->Init(), bare->GetComponent<Painter>()->IsInited()));
    bool logged = false;
    for (auto& e : Errors()) logged |= e == "Pen And CanvasMat is Null.";
    EXPECT_TRUE(logged);
}

// Reset in erase mode fills the canvas colour opaquely; the finished state then clears it.
// Without erase, the finished state copies the source picture.
TEST_F(PainterTest, ResetAndFinishedState) {
    Painter* p = Make(Painter::PaintType::Scribble, true);
    canvasMat->SetColor("_Color", Color(0, 0, 1, 1));
    p->m_canvasColor = Color(0, 0, 1, 1);
    p->SetIsErase(true);
    p->ResetCanvas();
    EXPECT_EQ(p->m_rt->Pixels().At(5, 5), 0x0000FFFFu);
    p->ShowScribbleComplete();
    EXPECT_EQ(p->m_rt->Pixels().At(5, 5) & 0xFF, 0u);
    p->SetIsErase(false);
    auto src = std::make_shared<Texture>(64, 64, Color(1, 0, 0, 1));
    p->SetSourceTex(src.get());
    EXPECT_EQ(canvasMat->GetTexture("_SourceTex"), src.get());
    p->ShowScribbleComplete();
    EXPECT_EQ(p->m_rt->Pixels().At(5, 5), 0xFF0000FFu);
    // Line modes have no finished state.
    Painter* line = Make(Painter::PaintType::DrawLine, true);
    line->SetSourceTex(src.get());
    line->ShowScribbleComplete();
    EXPECT_EQ(Painted(line), 0);
}

// DrawColorfulLine: past the third colour of three the next target is the first.
TEST_F(PainterTest, ColourCycleWraps) {
    Painter* p = Make(Painter::PaintType::DrawColorfulLine, true);
    p->paintColorful = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
    p->colorChangeRate = 30;  // half a cycle step per frame at 60 fps
    std::vector<int> seen;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        p->Drawing(AtPixel(p, 20 + i, 20), nullptr, nullptr, false, true);
        if (seen.empty() || seen.back() != p->m_colorfulIndex) seen.push_back(p->m_colorfulIndex);
    }
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[1], 2);
    EXPECT_EQ(seen[2], 0);
}

// The overlay mode bakes its second layer into the paint layer with the source picture showing
// where the stroke went, and keeps earlier colouring.
TEST_F(PainterTest, OverlayLayerRevealsTheSource) {
    Node* n = Node::Create("Overlay");
    auto* p = n->AddComponent<Painter>();
    penTex = std::make_shared<Texture>(8, 8, Color::White());
    penMat = std::make_shared<Material>();
    penMat->SetMainTexture(penTex.get());
    canvasMat = std::make_shared<Material>();
    auto canvas2 = std::make_shared<Material>();
    auto src = std::make_shared<Texture>(64, 64, Color(0, 1, 0, 1));
    p->penMat = penMat.get();
    p->canvasMat = canvasMat.get();
    p->canvasMat2 = canvas2.get();
    p->paintType = Painter::PaintType::ScribbleOverlay;
    p->m_isUiCanvas = true;
    p->m_renderTexWidth = p->m_renderTexHeight = 64;
    p->SetSourceTex(src.get());
    p->Init();
    ASSERT_TRUE(p->m_rt2);
    for (float x : {10.f, 40.f}) {
        p->Drawing(AtPixel(p, x, 32), nullptr, p->m_rt2.Get(), false, true);
        p->DrawRT2OtherRT(p->m_rt2.Get(), p->m_rt.Get(), canvas2.get());
        p->ClearCanvas(p->m_rt2.Get());
        p->EndDraw();
    }
    EXPECT_EQ(p->m_rt->Pixels().At(10, 32), 0x00FF00FFu);
    EXPECT_EQ(p->m_rt->Pixels().At(40, 32), 0x00FF00FFu);
    EXPECT_EQ(p->m_rt->Pixels().At(25, 32) & 0xFF, 0u);
}

// Scribble mode shows the source picture where the layer is painted (the layer's alpha is the
// coverage; a soft pen's edge keeps the picture's colour), the canvas colour elsewhere, and only
// the changed rectangle is composed again. A mask limits what shows; the finished state shows
// the whole picture; a line mode shows its layer as it stands.
TEST_F(PainterTest, ScribbleShowsTheSourceWherePainted) {
    Node* n = Node::Create("Colouring");
    auto* raw = n->AddComponent<RawImage>();
    auto* p = n->AddComponent<Painter>();
    penTex = std::make_shared<Texture>(8, 8, Color(1, 1, 1, 0.5f));
    penMat = std::make_shared<Material>();
    penMat->SetMainTexture(penTex.get());
    canvasMat = std::make_shared<Material>();
    canvasMat->SetColor("_Color", Color(1, 1, 1, 0));
    auto src = std::make_shared<Texture>(64, 64, Color(1, 0, 0, 1));
    p->penMat = penMat.get();
    p->canvasMat = canvasMat.get();
    p->m_isUiCanvas = true;
    p->m_renderTexWidth = p->m_renderTexHeight = 64;
    p->SetSourceTex(src.get());
    p->Init();
    Frames(1);
    RenderTexture* shown = p->DisplayTexture();
    ASSERT_NE(shown, p->m_rt.Get());
    EXPECT_EQ(raw->GetTexture(), shown);
    EXPECT_EQ(shown->Pixels().At(32, 32) & 0xFF, 0u);
    shown->ClearDirty();
    p->ClickDraw(AtPixel(p, 32, 32), nullptr, nullptr, 1, nullptr, nullptr, true);  // a half-transparent pen
    Frames(1);
    const uint32_t layer = p->m_rt->Pixels().At(32, 32), seen = shown->Pixels().At(32, 32);
    ASSERT_GT(layer & 0xFF, 0u);
    EXPECT_EQ(seen >> 8, 0xFF0000u);  // the picture's colour, not the pen's, not darkened
    EXPECT_EQ(seen & 0xFF, layer & 0xFF);
    EXPECT_EQ(shown->Pixels().At(10, 10) & 0xFF, 0u);
    EXPECT_LE(shown->Dirty().Area(), 8 * 8);
    // The canvas colour shows where nothing is painted.
    canvasMat->SetColor("_Color", Color(0, 0, 1, 1));
    Frames(1);
    EXPECT_EQ(shown->Pixels().At(10, 10), 0x0000FFFFu);
    p->ShowScribbleComplete();
    Frames(1);
    EXPECT_EQ(shown->Pixels().At(10, 10), 0xFF0000FFu);
    // A mask whose left half is transparent.
    auto mask = std::make_shared<Texture>(64, 64, Color::White());
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) mask->SetPixel(x, y, Color::Clear());
    canvasMat->SetTexture("_MaskTex", mask.get());
    Frames(1);
    EXPECT_EQ(shown->Pixels().At(10, 10) & 0xFF, 0u);
    EXPECT_EQ(shown->Pixels().At(50, 10), 0xFF0000FFu);
    // Free drawing shows the layer itself.
    canvasMat->SetTexture("_MaskTex", nullptr);
    p->paintType = Painter::PaintType::DrawLine;
    Frames(1);
    EXPECT_EQ(p->DisplayTexture(), p->m_rt.Get());
    EXPECT_EQ(raw->GetTexture(), p->m_rt.Get());
}

// A picture of the layer's size is revealed in whole numbers, any other size through samples:
// both give the same display, whatever the canvas colour.
TEST_F(PainterTest, RevealIsTheSameForEveryPictureSize) {
    auto soft = std::make_shared<Texture>(16, 16, Color::Clear());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) soft->SetPixel(x, y, Color(1, 1, 1, (x + y) / 30.f));
    auto same = std::make_shared<Texture>(64, 64, Color(0.2f, 0.7f, 0.4f, 0.9f));
    auto other = std::make_shared<Texture>(16, 16, Color(0.2f, 0.7f, 0.4f, 0.9f));
    for (Color canvas : {Color(1, 1, 1, 0), Color(0, 0, 1, 1), Color(0.5f, 0.5f, 0.5f, 0.5f)}) {
        std::vector<RenderTexture*> shown;
        for (Texture* src : {same.get(), other.get()}) {
            Painter* p = Make(Painter::PaintType::Scribble, true);
            canvasMat->SetColor("_Color", canvas);
            p->SetSourceTex(src);
            p->ClickDraw(AtPixel(p, 30, 30), nullptr, soft.get(), 2, nullptr, nullptr, true);
            p->UpdateDisplay();
            shown.push_back(p->DisplayTexture());
            keepMats.push_back(canvasMat);
        }
        for (int y = 0; y < 64; y += 3)
            for (int x = 0; x < 64; x += 3)
                for (int c = 0; c < 4; ++c) {
                    const int a = static_cast<int>(shown[0]->Pixels().At(x, y) >> (8 * c) & 0xFF);
                    const int b = static_cast<int>(shown[1]->Pixels().At(x, y) >> (8 * c) & 0xFF);
                    ASSERT_NEAR(a, b, 1) << x << "," << y << " channel " << c << " canvas alpha " << canvas.a;
                }
    }
}

// Painting on a 3D model: the pointer's ray hits one of the painter's mesh colliders and paints
// at the hit's texture coordinate; a miss ends the stroke and paints nothing, and a hit on a
// collider outside the list paints nothing.
TEST_F(PainterTest, MeshTargetsPaintWhereTheRayHits) {
    Painter* p = Make(Painter::PaintType::DrawLine, true, 64, 64, 4, false);
    Node* model = Node::Create("Model");
    auto* mesh = model->AddComponent<MeshCollider>();
    mesh->SetMesh({{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}}, {0, 1, 2, 0, 2, 3}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    p->m_colliders = {mesh};
    Node* other = Node::Create("Other");
    other->GetTransform()->SetPosition({6, 0, 0});
    other->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    Frames(1);
    struct Case { Vector2 world; bool paints; int px, py; };
    const Case cases[] = {
        {{0, 0}, true, 32, 32},    // uv (0.5, 0.5)
        {{1, 1}, true, 48, 16},    // uv (0.75, 0.75): rows from the top
        {{-1.5f, -1}, true, 8, 48},
        {{8, 4}, false, 0, 0},     // a miss
        {{6, 0}, false, 0, 0},     // a foreign collider
    };
    for (const Case& c : cases) {
        p->ClearCanvas();
        p->ClickDraw(Vector3(Screen(c.world.x, c.world.y)));
        EXPECT_EQ(Painted(p) > 0, c.paints) << c.world.x << "," << c.world.y;
        if (c.paints) {
            EXPECT_GT(Alpha(p, c.px, c.py), 0) << c.world.x;
        }
    }
    p->ClearCanvas();
    p->Drawing(Vector3(Screen(0, 0)));
    EXPECT_TRUE(p->m_isDrawing);
    p->Drawing(Vector3(Screen(6, 0)));  // foreign: nothing, the stroke goes on
    EXPECT_TRUE(p->m_isDrawing);
    p->Drawing(Vector3(Screen(8, 4)));  // miss: the stroke ends
    EXPECT_FALSE(p->m_isDrawing);
    p->Drawing(Vector3(Screen(1, 0)));  // a new stroke: a disc at uv (0.75, 0.5) only
    EXPECT_GT(Alpha(p, 48, 32), 0);
    EXPECT_EQ(Alpha(p, 40, 32), 0);
}

// The boards' painter off a UI rectangle makes its own display quad in the sorting layer and
// order given, and its mask texture limits what the quad shows.
TEST_F(PainterTest, RenderTexturePainterDisplayQuad) {
    Node* n = Node::Create("Board");
    auto* p = n->AddComponent<RenderTexturePainter>();
    p->m_canvasWidth = 32;
    p->m_canvasHeight = 16;
    p->sortingLayerName = "Front";
    p->sortingOrder = 7;
    auto mask = std::make_shared<Texture>(32, 16, Color::Clear());
    mask->SetPixel(20, 8, Color::White());
    p->maskTex = mask.get();
    p->m_canvasColor = Color(0, 1, 0, 1);
    p->SetMode(RenderTexturePainter::PaintType::DrawLine);
    Frames(1);
    auto* quad = n->GetComponent<SpriteRenderer>();
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->GetSortingLayerName(), "Front");
    EXPECT_EQ(quad->sortingOrder, 7);
    ASSERT_NE(quad->GetSprite(), nullptr);
    EXPECT_EQ(quad->GetSprite()->GetTexture(), p->DisplayTexture());
    EXPECT_EQ(p->canvasMat->GetColor("_Color"), Color(0, 1, 0, 1));
    p->ShowTexture(std::make_shared<Texture>(32, 16, Color::White()).get());
    Frames(1);
    const Bitmap& shown = p->DisplayTexture()->Pixels();
    EXPECT_EQ(shown.At(20, 7) & 0xFF, 0xFFu);  // row 8 from the bottom is row 7 from the top
    EXPECT_EQ(shown.At(5, 5) & 0xFF, 0u);
    p->sortingOrder = 9;
    Frames(1);
    EXPECT_EQ(quad->sortingOrder, 9);
    // Without a mask of its own, a mask that a board gives the canvas stays.
    p->maskTex = nullptr;
    Frames(1);
    auto boardMask = std::make_shared<Texture>(32, 16, Color::White());
    p->canvasMat->SetTexture("_MaskTex", boardMask.get());
    Frames(1);
    EXPECT_EQ(p->canvasMat->GetTexture("_MaskTex"), boardMask.get());
    // A mode with a UI rectangle shows the layer in its raw image, with no quad.
    Node* ui = Node::Create("UiBoard");
    ui->AddComponent<RawImage>();
    auto* up = ui->AddComponent<RenderTexturePainter>();
    Frames(1);
    EXPECT_EQ(ui->GetComponent<SpriteRenderer>(), nullptr);
    EXPECT_EQ(ui->GetComponent<RawImage>()->GetTexture(), up->DisplayTexture());
}

// The wide row loops give the byte formula out = sat(src + dst * mul / 255) for every length
// and offset, rows and rectangles alike.
TEST(PaintBlendTest, RowsMatchTheFormula) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int bytes = 1; bytes <= 300; bytes += 7) {
        const int rows = 3, stride = bytes + 5;
        std::vector<uint8_t> dst(static_cast<size_t>(stride) * rows), src(dst.size()), mul(dst.size());
        for (size_t i = 0; i < dst.size(); ++i) {
            dst[i] = static_cast<uint8_t>(byte(rng));
            src[i] = static_cast<uint8_t>(byte(rng));
            mul[i] = static_cast<uint8_t>(byte(rng));
        }
        std::vector<uint8_t> expect = dst;
        for (int r = 0; r < rows; ++r)
            for (int i = 0; i < bytes; ++i) {
                const size_t k = static_cast<size_t>(r) * stride + i;
                int v = static_cast<int>(std::lround(dst[k] * mul[k] / 255.0)) + src[k];
                expect[k] = static_cast<uint8_t>(std::min(v, 255));
            }
        std::vector<uint8_t> viaRect = dst, viaRows = dst;
        PaintBlend::BlendRect(viaRect.data(), stride, src.data(), mul.data(), stride, bytes, rows);
        for (int r = 0; r < rows; ++r)
            PaintBlend::BlendRow(viaRows.data() + r * stride, src.data() + r * stride, mul.data() + r * stride, bytes);
        ASSERT_EQ(viaRect, expect) << bytes;
        ASSERT_EQ(viaRows, expect) << bytes;
    }
}

// The grid index answers exactly what testing every point answers, for taps, reverse taps
// and drags over random points.
TEST(CoverageIndexTest, SameAsThePlainRule) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-5, 5);
    for (float radius : {0.05f, 0.4f, 3.f}) {
        std::vector<Vector2> pts(2000);
        for (auto& p : pts) p = {d(rng), d(rng)};
        CoverageIndex index;
        index.Build(pts, radius);
        std::vector<uint8_t> plain(pts.size(), 0);
        for (int q = 0; q < 300; ++q) {
            Vector2 at(d(rng), d(rng));
            auto from = static_cast<CoverageIndex::State>(q % 3 == 2 ? 1 : 0);
            auto to = static_cast<CoverageIndex::State>(q % 3 == 0 ? 2 : q % 3 == 1 ? 1 : 0);
            int moved = index.Move(at, radius, from, to);
            int plainMoved = 0;
            for (size_t i = 0; i < pts.size(); ++i) {
                float dx = pts[i].x - at.x, dy = pts[i].y - at.y;
                if (plain[i] == from && dx * dx + dy * dy < radius * radius) {
                    plain[i] = to;
                    ++plainMoved;
                }
            }
            ASSERT_EQ(moved, plainMoved) << radius << " " << q;
        }
        for (size_t i = 0; i < pts.size(); ++i) ASSERT_EQ(index.StateOf(static_cast<int>(i)), plain[i]);
    }
}

class CheckerTest : public PainterTest {
protected:
    // A sprite painter at the origin (100 texture pixels per unit) with a 200-px pen (footprint
    // 1 x 1 units, catch radius 0.75) and a checker on its node over points on the x axis.
    PainterProgressChecker* Checker(std::vector<Vector2> points) {
        Painter* p = Make(Painter::PaintType::Scribble, true, 256, 256, 200, false);
        data = std::make_shared<PainterCheckData>();
        data->checkPoints = std::move(points);
        auto* c = p->GetNode()->AddComponent<PainterProgressChecker>();
        c->checkData = data.get();
        Frames(1);
        return c;
    }
    static Vector3 At(float x, float y) { return Vector3(Screen(x, y)); }
    std::shared_ptr<PainterCheckData> data;
};

// Progress 0 after Reset, 1 when every point is gone; a reverse tap over tapped points lowers
// it again, while points removed by dragging stay removed.
TEST_F(CheckerTest, ProgressTapsAndDrags) {
    PainterProgressChecker* c = Checker({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    EXPECT_EQ(c->Progress(), 0);
    EXPECT_NEAR(c->m_lerpSize.x, 1.0f, 1e-5f);
    c->ClickDraw(At(3, 0));
    EXPECT_FLOAT_EQ(c->Progress(), 0.25f);
    c->Drawing(At(-0.5f, 0));
    c->Drawing(At(1.5f, 0));  // spots at -0.5 and 0.5: points 0 and 1
    EXPECT_FLOAT_EQ(c->Progress(), 0.75f);
    c->ClickDraw(At(1, 0), nullptr, true);  // reverse: only tapped points come back
    EXPECT_FLOAT_EQ(c->Progress(), 0.75f);
    c->ClickDraw(At(3, 0), nullptr, true);
    EXPECT_FLOAT_EQ(c->Progress(), 0.5f);
    c->EndDraw();
    c->Drawing(At(2, 0));
    c->Drawing(At(3.2f, 0));
    EXPECT_FLOAT_EQ(c->Progress(), 1.0f);
    c->Reset();
    EXPECT_EQ(c->Progress(), 0);
}

// Without a copy the data's own list is consumed, so a second Reset starts from what is left.
// An empty list has progress 0 (not NaN, never finished).
TEST_F(CheckerTest, ConsumedDataAndEmptyLists) {
    PainterProgressChecker* c = Checker({{0, 0}, {5, 0}});
    c->canResetData = false;
    c->Reset();
    c->Drawing(At(-0.2f, 0));
    c->Drawing(At(0.2f, 0));
    EXPECT_EQ(data->checkPoints.size(), 1u);
    c->Reset();
    EXPECT_EQ(c->m_totalCount, 1);
    EXPECT_EQ(c->Progress(), 0);
    data->checkPoints.clear();
    c->Reset();
    EXPECT_EQ(c->Progress(), 0);
    EXPECT_FALSE(std::isnan(c->Progress()));
}

// Check data from a picture: a step below 1 counts as 1; pixels above minAlpha on the grid
// become points in 0.01 units around the picture's centre; no picture gives no points.
TEST_F(CheckerTest, DataFromTexture) {
    PainterProgressChecker* c = Checker({});
    auto pic = std::make_shared<Texture>(8, 4, Color::Clear());
    pic->SetPixel(2, 1, Color(1, 1, 1, 1));  // origin bottom left
    pic->SetPixel(3, 1, Color(1, 1, 1, 0.1f));
    auto tinyPen = std::make_shared<Texture>(2, 2, Color::White());
    c->SetDataByTexture(pic.get(), tinyPen.get(), 1, 50);
    EXPECT_EQ(c->checkData->gridSize, Vector2(1, 1));
    ASSERT_EQ(c->checkData->checkPoints.size(), 1u);
    EXPECT_NEAR(c->checkData->checkPoints[0].x, (2 - 4) * 0.01f, 1e-6f);
    EXPECT_NEAR(c->checkData->checkPoints[0].y, (1 - 2) * 0.01f, 1e-6f);
    EXPECT_EQ(c->m_totalCount, 1);
    c->SetDataByTexture(nullptr, tinyPen.get(), 1, 0);
    EXPECT_TRUE(c->checkData->checkPoints.empty());
}

// A script drives the painter through LuaCall: brush scale, mask colour, clear and reset.
TEST_F(PainterTest, PainterFacadeFromLua) {
    Painter* p = Make(Painter::PaintType::DrawLine, true);
    Env().Set("canvas", Value(static_cast<Object*>(p->GetNode()->GetTransform())));
    p->ClickDraw(AtPixel(p, 20, 20), nullptr, nullptr, 1, nullptr, nullptr, true);
    ASSERT_GT(Painted(p), 0);
    Run(R"(
        LuaCall.ChangeBrushScale(canvas, 2.5)
        LuaCall.ChangePainterMaskColor(canvas, "#FF000080")
        LuaCall.ClearPainterCanvas(canvas)
    )");
    EXPECT_FLOAT_EQ(p->brushScale, 2.5f);
    EXPECT_NEAR(canvasMat->GetColor("_Color").a, 0.5f, 0.01f);
    EXPECT_EQ(Painted(p), 0);
    Run(R"(LuaCall.ChangePainterMaskColor(canvas, "not a colour"))");
    EXPECT_EQ(canvasMat->GetColor("_Color").a, 0);
    p->SetIsErase(true);
    Run(R"(LuaCall.ResetPainter(canvas))");
    EXPECT_EQ(Alpha(p, 3, 3), 255);  // the erase cover
}

}  // namespace
}  // namespace drawing_test

// Small scenes rendered headless and compared with committed pictures (small per-pixel
// tolerance). Each also checks a few pixels by value, so a golden cannot silently hold a
// wrong picture.
#include "RenderFixture.h"

#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteMask.h"

using namespace engine;
using namespace engine::test;

class GoldenRenderTest : public RenderFixture {};

// Sorting: layer first, then order, then distance — not creation order or z alone.
TEST_F(GoldenRenderTest, SpritesWithSorting) {
    SortingLayer::SetLayers({"Back", "Default", "Front"});
    MakeCamera(2.4f, Color(0.1f, 0.1f, 0.1f));  // 48 px high: 10 px per unit
    Sprite* red = MakeSprite(Solid({1, 0, 0}), 4);      // 2x2 units
    Sprite* green = MakeSprite(Solid({0, 1, 0}), 4);
    Sprite* blue = MakeSprite(Solid({0, 0, 1}), 4);
    auto* front = AddSprite(red, {-0.6f, 0, 5}, 0, "red");  // far away, but on the front layer
    front->SetSortingLayerName("Front");
    AddSprite(green, {0, 0.4f, -5}, 3, "green");             // near, order 3
    AddSprite(blue, {0.6f, -0.2f, 0}, 7, "blue");            // order 7 beats green
    auto* back = AddSprite(green, {1.6f, 1.2f, -9}, 100, "back");  // nearest, on the back layer
    back->SetSortingLayerName("Back");
    back->color = {1, 1, 1, 0.5f};
    Bitmap img = Frame();
    EXPECT_EQ(Px(img, 26, 24), kRed);   // red over green and blue
    EXPECT_EQ(Px(img, 36, 28), kBlue);  // blue over green
    EXPECT_EQ(Px(img, 38, 12), kGreen);  // green over the back layer's sprite
    ExpectGolden(img, "sprites_sorting");
    SortingLayer::Reset();
}

// Nine-slice: borders keep their pixel size, the centre stretches.
TEST_F(GoldenRenderTest, SlicedSprite) {
    MakeCamera(2.4f);
    Texture* t = MakeTexture(8, 8, [](int x, int y) {
        bool border = x < 2 || y < 2 || x >= 6 || y >= 6;
        return border ? Color(1, 1, 1) : Color(0, 0, 1);
    });
    Sprite* s = MakeSprite(t, 10, {2, 2, 2, 2});  // 0.8 units; borders 0.2 units = 2 px
    auto* r = AddSprite(s, {0, 0, 0});
    r->drawMode = SpriteDrawMode::Sliced;
    r->SetSize({5, 3});  // 50 x 30 pixels
    Bitmap img = Frame();
    EXPECT_EQ(Px(img, 7, 9), kWhite);    // top left border
    EXPECT_EQ(Px(img, 8, 10), kWhite);   // still border: 2 px thick
    EXPECT_EQ(Px(img, 9, 11), kBlue);    // centre
    EXPECT_EQ(Px(img, 56, 38), kWhite);  // bottom right border
    EXPECT_EQ(Px(img, 54, 36), kBlue);
    EXPECT_EQ(Px(img, 6, 9), kBlack);    // outside
    ExpectGolden(img, "sliced_sprite");
}

// Masks: one sprite shows only inside a round mask, another only outside it.
TEST_F(GoldenRenderTest, MaskedSprite) {
    MakeCamera(2.4f);
    Texture* circle = MakeTexture(16, 16, [](int x, int y) {
        float dx = x + 0.5f - 8, dy = y + 0.5f - 8;
        return dx * dx + dy * dy < 64 ? Color(1, 1, 1, 1) : Color(1, 1, 1, 0);
    });
    Node* maskNode = Node::Create("mask");
    maskNode->AddComponent<SpriteMask>()->SetSprite(MakeSprite(circle, 5));  // 3.2 units = 32 px
    Texture* stripes = MakeTexture(8, 8, [](int x, int) { return x % 2 ? Color(1, 1, 0) : Color(1, 0, 1); });
    auto* inside = AddSprite(MakeSprite(stripes, 2), {0, 0, 0}, 1, "inside");  // 4 units: 40 px
    inside->maskInteraction = MaskInteraction::VisibleInsideMask;
    auto* outside = AddSprite(MakeSprite(Solid({0, 0.5f, 1}), 2), {0, 0, 1}, 0, "outside");
    outside->maskInteraction = MaskInteraction::VisibleOutsideMask;
    outside->drawMode = SpriteDrawMode::Sliced;
    outside->SetSize({6, 4.8f});
    Bitmap img = Frame();
    EXPECT_EQ(Px(img, 32, 24) & 0xff0000ff, 0xff0000ffu);  // stripes inside (red channel full)
    EXPECT_EQ(Px(img, 2, 2), 0x0080ffffu);                 // outside sprite away from the circle
    EXPECT_NE(Px(img, 32, 24), 0x0080ffffu);
    ExpectGolden(img, "masked_sprite");
}

// A render texture drawn into on the CPU (stamps, a triangle) and by a camera, shown by sprites.
TEST_F(GoldenRenderTest, RenderTextureDrawnInto) {
    RenderTexture paint(16, 16);
    paint.filterMode = FilterMode::Point;
    paint.Clear({1, 1, 1, 1});
    paint.DrawTexture({2, 2, 6, 6}, Solid({1, 0, 0}));  // top-left pixel space
    RasterVertex tri[3] = {{8, 14, 0, 0, {0, 0, 1}}, {15, 14, 0, 0, {0, 0, 1}}, {15, 8, 0, 0, {0, 0, 1}}};
    int idx[3] = {0, 1, 2};
    paint.DrawTriangles(tri, idx, nullptr);
    EXPECT_EQ(paint.GetPixel(4, 11), Color(1, 0, 0));  // bottom-left origin for script reads

    // A second camera renders a green sprite into a texture, far from the main view.
    RenderTexture camTarget(16, 16);
    camTarget.filterMode = FilterMode::Point;
    Camera* offscreen = MakeCamera(0.8f, {0, 0, 0, 1}, {100, 0, -10});
    offscreen->GetNode()->SetTag("Untagged");
    offscreen->SetTargetTexture(&camTarget);
    offscreen->depth = -1;
    AddSprite(MakeSprite(Solid({0, 1, 0}), 10), {100, 0, 0});  // 0.8 units: the whole target

    MakeCamera(2.4f, {0.2f, 0.2f, 0.2f});
    sprites.push_back(std::make_unique<Sprite>(&paint, Rect{0, 0, 16, 16}, Vector2{0.5f, 0.5f}, 8));
    AddSprite(sprites.back().get(), {-1.2f, 0, 0});
    sprites.push_back(std::make_unique<Sprite>(&camTarget, Rect{0, 0, 16, 16}, Vector2{0.5f, 0.5f}, 8));
    AddSprite(sprites.back().get(), {1.2f, 0, 0});
    Bitmap img = Frame();
    EXPECT_EQ(Px(img, 16, 20), kRed);    // the stamp
    EXPECT_EQ(Px(img, 40, 24), kGreen);  // the camera's picture
    ExpectGolden(img, "render_texture");
}

// Two cameras: viewports, background colours and drawing order by depth.
TEST_F(GoldenRenderTest, CameraViewport) {
    Camera* left = MakeCamera(2.4f, {0.5f, 0, 0});
    left->rect = {0, 0, 0.5f, 1};
    Camera* inset = MakeCamera(1, {0, 0, 0.5f}, {0, 0, -10});
    inset->GetNode()->SetTag("Untagged");
    inset->rect = {0.25f, 0.5f, 0.5f, 0.5f};
    inset->depth = 1;  // drawn after the left camera, over it
    AddSprite(MakeSprite(Solid({1, 1, 0}), 8), {0, 0, 0});  // 1x1 unit
    Bitmap img = Frame();
    EXPECT_EQ(Px(img, 2, 40), 0x800000ffu);  // left camera's background
    EXPECT_EQ(Px(img, 60, 40), kBlack);      // nothing draws there
    EXPECT_EQ(Px(img, 18, 2), 0x000080ffu);  // the inset's background (top half, centre)
    ExpectGolden(img, "camera_viewport");
}

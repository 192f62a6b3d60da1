// UI rectangles: anchors, pivots, sizes, following the parent, and screen <-> local points
// with and without a camera.
#include "UiFixture.h"

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;
using namespace engine::test;

// Checks rectangle layout by plain arithmetic on the fixture's 200 x 100 screen: where anchors,
// pivot and offsets put a child, how screen points map into a rectangle, and which scale a canvas
// takes from its screen. A canvas takes in a changed screen size, plane distance or scaler when
// UpdateRect runs, so the tests call it after such changes and before reading results.
class RectTransformTest : public UiFixture {};

TEST_F(RectTransformTest, AnchorsPivotAndSize) {
    Canvas* canvas = MakeCanvas();  // 200 x 100 screen
    RectTransform* root = canvas->GetRectTransform();
    EXPECT_EQ(root->Size(), Vector2(200, 100));
    EXPECT_EQ(root->GetPosition(), Vector3(100, 50, 0));

    RectTransform* box = MakeRect("box", canvas->GetNode(), {0, 0}, {40, 20});
    box->SetAnchorMin({1, 1});
    box->SetAnchorMax({1, 1});
    box->SetPivot({1, 1});
    box->SetAnchoredPosition({-5, -5});  // top right corner, 5 units in
    EXPECT_EQ(box->GetPosition(), Vector3(195, 95, 0));
    // The rectangle is measured from the pivot. With the pivot in the top right corner, the whole
    // 40 x 20 box lies at negative coordinates.
    EXPECT_EQ(box->GetRect(), Rect(-40, -20, 40, 20));

    RectTransform* stretch = MakeRect("stretch", canvas->GetNode(), {0, 0}, {0, 0});
    stretch->SetAnchorMin({0, 0});
    stretch->SetAnchorMax({1, 0.5f});
    stretch->SetOffsetMin({10, 10});
    stretch->SetOffsetMax({-10, 0});
    // The anchors span 200 x 50 of the parent. The offsets take 10 from the left, right and bottom
    // and nothing from the top, leaving 180 x 40.
    EXPECT_EQ(stretch->Size(), Vector2(180, 40));
    EXPECT_EQ(stretch->GetOffsetMin(), Vector2(10, 10));
    EXPECT_EQ(stretch->GetOffsetMax(), Vector2(-10, 0));
    // Axis 0 is the width. The anchors stay stretched, so the size delta has to make up the
    // difference: 50 - 200 = -150.
    stretch->SetSizeWithCurrentAnchors(0, 50);
    EXPECT_FLOAT_EQ(stretch->Size().x, 50);

    // The screen grows: the box stays 5 units from the corner, the stretched one follows.
    Platform::Get().SetScreenSize(400, 300);
    canvas->UpdateRect();
    EXPECT_EQ(box->GetPosition(), Vector3(395, 295, 0));
    EXPECT_EQ(box->GetAnchoredPosition(), Vector2(-5, -5));
    // The anchors now span half of 300, and the bottom offset still takes 10: 150 - 10 = 140.
    EXPECT_FLOAT_EQ(stretch->Size().y, 140);
}

// Fault guarded: hit tests and drags on camera canvases need the camera's ray, not pixels.
TEST_F(RectTransformTest, ScreenPointToLocalPointWithAndWithoutCamera) {
    Canvas* overlay = MakeCanvas("overlay");
    RectTransform* a = MakeRect("a", overlay->GetNode(), {50, 0}, {20, 20});
    Camera* cam = MakeCamera(5);  // 10 px per unit
    Canvas* onCamera = MakeCanvas("camera", RenderMode::ScreenSpaceCamera, cam);
    onCamera->planeDistance = 5;
    // MakeCanvas already laid the canvas out with the earlier plane distance, so it must be
    // updated again before b is placed and measured.
    onCamera->UpdateRect();
    RectTransform* b = MakeRect("b", onCamera->GetNode(), {-50, 0}, {20, 20});
    struct Case {
        RectTransform* rect;
        Camera* cam;
        Vector2 screen, local;
        bool inside;
    } cases[] = {
        {a, nullptr, {150, 50}, {0, 0}, true},
        {a, nullptr, {159, 59}, {9, 9}, true},
        {a, nullptr, {170, 50}, {20, 0}, false},
        {b, cam, {50, 50}, {0, 0}, true},
        {b, cam, {45, 55}, {-5, 5}, true},
        {b, cam, {100, 50}, {50, 0}, false},
    };
    for (auto& c : cases) {
        Vector2 local;
        // Succeeds for points outside the rectangle too: (170, 50) is 20 units right of a's centre
        // and still gets a local point. Whether the point is inside is a separate question, asked
        // below.
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(c.rect, c.screen, c.cam, local));
        EXPECT_NEAR(local.x, c.local.x, 1e-3f);
        EXPECT_NEAR(local.y, c.local.y, 1e-3f);
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(c.rect, c.screen, c.cam), c.inside);
    }
    // The way back: b's world position must project onto the pixel that mapped to its local (0,
    // 0).
    Vector2 s = RectTransformUtility::WorldToScreenPoint(cam, b->GetPosition());
    EXPECT_NEAR(s.x, 50, 1e-3f);
    EXPECT_NEAR(s.y, 50, 1e-3f);
}

TEST_F(RectTransformTest, ScalerScalesWithTheScreen) {
    CanvasScaler s;
    s.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {1024, 768};
    // Width gives 2048 / 1024 = 2 and height 768 / 768 = 1. Match 0 takes the width's ratio and 1
    // the height's; 0.5 blends them geometrically, giving the square root of 2 and not 1.5. Expand
    // takes the smaller ratio, Shrink the larger.
    struct Case {
        ScreenMatchMode mode;
        float match;
        Vector2 screen;
        float want;
    } cases[] = {
        {ScreenMatchMode::MatchWidthOrHeight, 0, {2048, 768}, 2},
        {ScreenMatchMode::MatchWidthOrHeight, 1, {2048, 768}, 1},
        {ScreenMatchMode::MatchWidthOrHeight, 0.5f, {2048, 768}, std::sqrt(2.f)},
        {ScreenMatchMode::Expand, 0, {2048, 768}, 1},
        {ScreenMatchMode::Shrink, 0, {2048, 768}, 2},
        {ScreenMatchMode::MatchWidthOrHeight, 0, {0, 768}, 1},  // no screen: no scaling
    };
    for (auto& c : cases) {
        s.screenMatchMode = c.mode;
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ComputeScaleFactor(c.screen, 96), c.want, 1e-4f);
    }
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->GetNode()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {400, 200};  // the 200x100 screen is half of it
    canvas->UpdateRect();
    EXPECT_FLOAT_EQ(canvas->GetScaleFactor(), 0.5f);
    // The canvas is measured in scaled units: 200 / 0.5 by 100 / 0.5.
    EXPECT_EQ(canvas->GetRectTransform()->Size(), Vector2(400, 200));
}

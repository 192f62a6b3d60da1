// A canvas with text and images rendered headless and compared with a committed picture:
// sliced and filled images, a raw image of a render texture, Latin and Chinese labels, a
// canvas group fading a panel and a mask clipping its content.
#include "UiFixture.h"

#include "../render/GoldenImage.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::test;

class UiGoldenTest : public UiFixture {
protected:
    void SetUp() override { Start(160, 120); }
};

TEST_F(UiGoldenTest, CanvasWithTextAndImages) {
    const char* font = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    if (!std::filesystem::exists(font)) GTEST_SKIP() << "the font package is not installed (scripts/install-deps)";
    Font::SetDefaultPath(font);
    Camera* cam = MakeCamera(6);
    cam->backgroundColor = {0.15f, 0.15f, 0.2f, 1};
    Canvas* canvas = MakeCanvas();
    Node* root = canvas->GetNode();

    Texture* frame = textures.emplace_back(std::make_unique<Texture>(8, 8, Color(1, 1, 1))).get();
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) frame->SetPixel(x, y, {0.2f, 0.6f, 1});
    frame->filterMode = FilterMode::Point;
    Image* panel = MakeGraphic("panel", root, {-35, 25}, {80, 60});
    panel->SetSprite(MakeSprite(frame, {2, 2, 2, 2}));
    panel->type = ImageType::Sliced;

    Image* pie = MakeGraphic("pie", root, {45, 30}, {50, 50}, {1, 0.8f, 0});
    pie->type = ImageType::Filled;
    pie->fillMethod = FillMethod::Radial360;
    pie->SetFillAmount(0.7f);

    Image* bar = MakeGraphic("bar", root, {45, -10}, {60, 8}, {0.2f, 1, 0.3f});
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->SetFillAmount(0.4f);

    RenderTexture paint(16, 16);
    paint.Clear({1, 1, 1, 1});
    paint.DrawTexture({4, 4, 8, 8}, Solid({1, 0, 0}));
    RawImage* raw = MakeGraphic<RawImage>("raw", root, {-60, -35}, {32, 32});
    raw->SetTexture(&paint);

    Text* latin = MakeGraphic<Text>("latin", root, {-35, 25}, {76, 56}, {0, 0, 0});
    latin->SetText("Hello, Sprout!");
    latin->fontSize = 12;
    latin->alignment = TextAnchor::MiddleCenter;
    Text* chinese = MakeGraphic<Text>("chinese", root, {20, -40}, {110, 24}, {1, 1, 1});
    chinese->SetText("你好，小苗！");
    chinese->fontSize = 16;
    chinese->alignment = TextAnchor::MiddleLeft;

    // A half-transparent panel whose content is clipped by its mask.
    Image* faded = MakeGraphic("faded", root, {-10, -10}, {30, 20}, {1, 0, 1});
    faded->GetNode()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    faded->GetNode()->AddComponent<RectMask2D>();
    MakeGraphic("inner", faded->GetNode(), {10, 5}, {30, 20}, {0, 1, 1});

    Frame();
    Bitmap img;
    ASSERT_TRUE(Presentation::Render()->ReadScreen(img));
    EXPECT_EQ(img.At(2, 2), 0x262633ffu);    // the camera's background
    EXPECT_EQ(img.At(6, 20), 0xffffffffu);   // the sliced panel's 2-unit border
    EXPECT_EQ(img.At(12, 20), 0x3399ffffu);  // its stretched centre
    EXPECT_EQ(img.At(20, 95), 0xff0000ffu);   // the render texture's red square
    ExpectGoldenPicture(img, "canvas_text_images");
}

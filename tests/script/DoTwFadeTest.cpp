// Fades and colours of the facade: which component each operation picks, their ease (in-quart)
// and durations, colour texts, and the whole-tree fade calling back once.
#include "DoTwFixture.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "script/HtmlColor.h"

namespace dotw_test {
namespace {

// Runs the fade, tint, fill and colour-text operations on small nodes and compares what the
// components hold with worked numbers. A tween test builds nodes through the fixture, starts the
// operations, checks values set before a frame has run, then moves the virtual clock with RunUntil
// and checks midway or final values. Record stores the time of each completion call, so the size
// of its list tells how often a callback ran. The last test needs no world and calls the colour
// parser directly.
class DoTwFadeTest : public DoTwFixture {};

// In-quart progress is the time fraction to the fourth power: 0.5 * 0.5 * 0.5 * 0.5 = 0.0625. A
// fade from 1 to 0 therefore still stands at 0.9375 halfway.
constexpr float kInQuartHalf = 0.0625f;  // in-quart at half the time

// The first of canvas group, image, sprite, label decides; the start alpha is set at once.
TEST_F(DoTwFadeTest, DoFadePicksTheFirstComponentAndEasesInQuart) {
    Node* grouped = MakeUiNode("grouped");
    auto* group = grouped->AddComponent<CanvasGroup>();
    auto* groupedImage = grouped->AddComponent<Image>();
    Node* imaged = MakeUiNode("imaged");
    auto* image = imaged->AddComponent<Image>();
    image->color = {1, 0, 0, 1};
    auto* sprite = MakeNode("sprite")->AddComponent<SpriteRenderer>();
    auto* label = MakeUiNode("label")->AddComponent<Text>();
    std::vector<double> done;
    DoTw::DoFade(grouped, 1.f, 0.f, 1.f, Record(done));
    DoTw::DoFade(imaged, 0.f, 1.f, 1.f, Record(done));
    DoTw::DoFade(sprite, 0.2f, 0.6f, 1.f, Record(done));
    DoTw::DoFade(label, 1.f, 0.5f, 1.f, Record(done));
    // No frame has run yet, so these values can come from the DoFade calls alone.
    EXPECT_FLOAT_EQ(image->color.a, 0.f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.2f);
    RunUntil(0.5);
    EXPECT_NEAR(group->GetAlpha(), 1.f - kInQuartHalf, 1e-3f);
    EXPECT_NEAR(image->color.a, kInQuartHalf, 1e-3f);
    RunUntil(1.0);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0.f);
    EXPECT_FLOAT_EQ(groupedImage->color.a, 1.f);  // the group took the fade
    EXPECT_EQ(image->color, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(sprite->color.a, 0.6f);
    EXPECT_FLOAT_EQ(label->color.a, 0.5f);
    ASSERT_EQ(done.size(), 4u);
    for (double t : done) EXPECT_NEAR(t, 1.0, 1e-9);
    EXPECT_FALSE(DoTw::DoFade(MakeNode("bare"), 0.f, 1.f, 1.f, {}).IsActive());
}

// The callback comes once, with the target, after the time, however many nodes had nothing to
// fade.
TEST_F(DoTwFadeTest, DoFadeWithChildrenCallsBackOnce) {
    // The bare node sits between root and deep, so the walk has to continue through a node with
    // nothing to fade in order to reach deepImage.
    Node* root = MakeUiNode("root");
    auto* rootImage = root->AddComponent<Image>();
    Node* bare = MakeNode("bare", root);
    Node* deep = MakeUiNode("deep", bare);
    auto* deepImage = deep->AddComponent<Image>();
    Node* hidden = MakeUiNode("hidden", root);
    auto* hiddenImage = hidden->AddComponent<Image>();
    hidden->SetActive(false);
    std::vector<double> times;
    std::vector<Value> args;
    DoTw::DoFadeWithChildren(root, 1.f, 0.f, 0.5f, Record(times, &args), Value("done"));
    RunUntil(1.5);
    EXPECT_FLOAT_EQ(rootImage->color.a, 0.f);
    EXPECT_FLOAT_EQ(deepImage->color.a, 0.f);
    EXPECT_FLOAT_EQ(hiddenImage->color.a, 1.f);  // inactive nodes are left alone
    ASSERT_EQ(times.size(), 1u);
    // Allows one frame of 1/60 s on either side of the 0.5 s, because the call is tied to a frame.
    EXPECT_NEAR(times[0], 0.5, 1.0 / 60 + 1e-9);
    EXPECT_EQ(args[0].AsString(), "done");
}

// The node has both an image and a label; the image takes the tint and the label stays black.
// After the red, green and blue values come the time, 1 s, and the final alpha, 0.5.
TEST_F(DoTwFadeTest, DoColorTintsTheFirstGraphic) {
    Node* n = MakeUiNode("n");
    auto* image = n->AddComponent<Image>();
    auto* label = n->AddComponent<Text>();
    label->color = {0, 0, 0, 1};
    std::vector<double> done;
    Tween t = DoTw::DoColor(n, {0, 1, 0}, 1.f, 0.5f, Record(done));
    EXPECT_TRUE(t.IsActive());
    RunUntil(0.5);
    EXPECT_NEAR(image->color.r, 1.f - kInQuartHalf, 1e-3f);
    RunUntil(1.5);
    EXPECT_EQ(image->color, Color(0, 1, 0, 0.5f));
    EXPECT_EQ(label->color, Color(0, 0, 0, 1));
    // Colour and alpha both change, yet completion is reported once.
    EXPECT_EQ(done.size(), 1u);
    EXPECT_FALSE(DoTw::DoColor(MakeNode("bare"), {0, 1, 0}, 1.f, 1.f, {}).IsActive());
}

// Every graphic the node has is handled, and the callback runs once per handled one; a text
// that is not a colour does nothing.
TEST_F(DoTwFadeTest, FadeColorFromToHandlesEachGraphic) {
    Node* n = MakeUiNode("n");
    auto* image = n->AddComponent<Image>();
    auto* sprite = n->AddComponent<SpriteRenderer>();
    std::vector<double> done;
    // The first colour is applied at once: 80 in hex is 128, hence alpha 128 / 255. The name
    // "blue" gives no alpha and ends at 1. Image and sprite each report their end, which makes two
    // calls.
    DoTw::FadeColorFromTo(n, "#FF000080", "blue", 0.5f, Record(done));
    EXPECT_EQ(image->color, Color(1, 0, 0, 128 / 255.f));
    RunUntil(1.0);
    EXPECT_EQ(image->color, Color(0, 0, 1, 1));
    EXPECT_EQ(sprite->color, Color(0, 0, 1, 1));
    EXPECT_EQ(done.size(), 2u);
    // A bad text at either end cancels the whole operation. In the second call the valid "red"
    // must not be applied as a start colour, so the image stays blue and the count stays at 2.
    DoTw::FadeColorFromTo(n, "#12", "red", 0.5f, Record(done));
    DoTw::FadeColorFromTo(n, "red", "not a colour", 0.5f, Record(done));
    RunUntil(2.0);
    EXPECT_EQ(image->color, Color(0, 0, 1, 1));
    EXPECT_EQ(done.size(), 2u);
}

TEST_F(DoTwFadeTest, FillSliderAndSpriteProgress) {
    Node* n = MakeUiNode("n");
    auto* image = n->AddComponent<Image>();
    auto* slider = MakeUiNode("slider")->AddComponent<Slider>();
    auto* bar = MakeNode("bar")->AddComponent<SpriteRenderer>();
    bar->SetSize({1, 0.5f});
    image->SetFillAmount(0.4f);
    DoTw::DoFillAmount(n, -1.f, 1.f, 0.5f);  // negative start: from where it is
    DoTw::DoSliderValue(slider, 0.f, 0.8f, 0.5f);
    // Both tweens work on the same sprite size at the same time, each on its own axis, so 1 x 0.5
    // becomes 6 x 2 without one undoing the other.
    DoTw::DoProressX(bar, 6.f, 0.5f);
    DoTw::DoProressY(bar, 2.f, 0.5f);
    EXPECT_FLOAT_EQ(image->GetFillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.f);
    RunUntil(1.0);
    EXPECT_FLOAT_EQ(image->GetFillAmount(), 1.f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.8f);
    EXPECT_EQ(bar->GetSize(), Vector2(6, 2));
    // A node without the needed component, or a null slider, gives a handle that is not active.
    EXPECT_FALSE(DoTw::DoFillAmount(MakeNode("bare"), 0.f, 1.f, 1.f).IsActive());
    EXPECT_FALSE(DoTw::DoSliderValue(nullptr, 0.f, 1.f, 1.f).IsActive());
    EXPECT_FALSE(DoTw::DoProressX(MakeNode("bare"), 1.f, 1.f).IsActive());
}

TEST(DoTwColorTextTest, ParsesHexAndNames) {
    struct Case {
        const char* text;
        bool ok;
        Color color;
    };
    // Short forms double each digit: the 8 in #f80 becomes 88 hex, which is 136, while the 80 in
    // #ff8000 is 128. Five digits, letters past f, hex without its # and unknown names are
    // refused.
    const Case cases[] = {
        {"#ff8000", true, {1, 128 / 255.f, 0, 1}},
        {"#FF800040", true, {1, 128 / 255.f, 0, 64 / 255.f}},
        {"#f80", true, {1, 136 / 255.f, 0, 1}},
        {"#f808", true, {1, 136 / 255.f, 0, 136 / 255.f}},
        {"LightBlue", true, {173 / 255.f, 216 / 255.f, 230 / 255.f, 1}},
        {"grey", true, {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},
        {"", false, {}},
        {"#", false, {}},
        {"#12345", false, {}},
        {"#gg0000", false, {}},
        {"ff0000", false, {}},
        {"reddish", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts from a colour that no accepted case expects, so a refused text that still wrote
        // to the output would be noticed.
        Color out{0.5f, 0.5f, 0.5f, 0.5f};
        EXPECT_EQ(HtmlColor::TryParse(c.text, out), c.ok);
        EXPECT_EQ(out, c.ok ? c.color : Color(0.5f, 0.5f, 0.5f, 0.5f));
    }
}

}  // namespace
}  // namespace dotw_test

// Tweens of UI and sprite targets: each writes only what it tweens, and goes with its component.
#include "TweenFixture.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace tween_test;

namespace {

// Starts tweens on rectangles, images, labels, canvas groups, sliders and sprites, runs the
// fixture's time past their end and compares what the targets hold then. UI targets sit on nodes
// given a RectTransform, sprites on plain nodes. Two tests also stop in mid-tween, one to change
// the target's colour and one to destroy the target.
class UiTweensTest : public TweenFixture {
protected:
    Node* MakeUiNode(const char* name = "ui") {
        Node* n = MakeNode(name);
        n->UseTransform<RectTransform>();
        return n;
    }
};

TEST_F(UiTweensTest, RectangleMovesAndSizes) {
    auto* rt = dynamic_cast<RectTransform*>(MakeUiNode()->GetTransform());
    rt->SetSizeDelta({100, 40});
    UiTweens::AnchorMove(rt, {30, -20}, 0.5f);
    // Start and target width are both 100, so just the height travels, from 40 to 250, while the
    // move runs on the same rectangle.
    UiTweens::SizeTo(rt, {100, 250}, 0.5f);
    RunUntil(1.0);
    EXPECT_EQ(rt->GetAnchoredPosition(), Vector2(30, -20));
    EXPECT_EQ(rt->GetSizeDelta(), Vector2(100, 250));
}

// A fade moves alpha only: a colour change made meanwhile survives it.
TEST_F(UiTweensTest, FadesLeaveTheColourFree) {
    Node* n = MakeUiNode();
    auto* image = n->AddComponent<Image>();
    auto* sprite = MakeNode("sprite")->AddComponent<SpriteRenderer>();
    image->color = {1, 0, 0, 1};
    sprite->color = {0, 1, 0, 1};
    // Linear easing makes the halfway value predictable: alpha going from 1 to 0 in one second is
    // 0.5 at time 0.5.
    UiTweens::FadeTo(image, 0.f, 1.f).SetEase(Ease::Linear);
    UiTweens::FadeTo(sprite, 0.5f, 1.f).SetEase(Ease::Linear);
    RunUntil(0.5);
    // A tween that wrote back the whole colour it started from would reset green to 0, and the
    // final (1, 1, 0, 0) would not be reached.
    image->color.g = 1;
    EXPECT_NEAR(image->color.a, 0.5f, 1e-3f);
    RunUntil(1.5);
    EXPECT_EQ(image->color, Color(1, 1, 0, 0));
    EXPECT_EQ(sprite->color, Color(0, 1, 0, 0.5f));
}

TEST_F(UiTweensTest, ColoursOfImagesLabelsAndSprites) {
    Node* n = MakeUiNode();
    auto* label = n->AddComponent<Text>();
    auto* sprite = MakeNode("sprite")->AddComponent<SpriteRenderer>();
    UiTweens::ColorTo(label, {0, 0, 1, 0.5f}, 0.5f);
    UiTweens::ColorTo(sprite, {1, 0, 1, 1}, 0.5f);
    RunUntil(1.0);
    EXPECT_EQ(label->color, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(sprite->color, Color(1, 0, 1, 1));
}

TEST_F(UiTweensTest, GroupAlphaFillSliderAndSpriteSize) {
    Node* n = MakeUiNode();
    auto* group = n->AddComponent<CanvasGroup>();
    auto* image = n->AddComponent<Image>();
    auto* slider = MakeUiNode("slider")->AddComponent<Slider>();
    // Raised before the tween starts, so that its target of 8 lies within the slider's range.
    slider->SetMaxValue(10);
    int changes = 0;
    slider->GetOnValueChanged()->AddListener([&](float) { ++changes; });
    auto* sprite = MakeNode("bar")->AddComponent<SpriteRenderer>();
    sprite->SetSize({2, 0.5f});
    image->SetFillAmount(0);
    UiTweens::FadeTo(group, 0.25f, 0.5f);
    UiTweens::FillTo(image, 0.75f, 0.5f);
    UiTweens::ValueTo(slider, 8.f, 0.5f);
    // Side 0 is the width: the size goes from (2, 0.5) to (5, 0.5), and the height must stay as it
    // was.
    UiTweens::SpriteSizeTo(sprite, 0, 5.f, 0.5f);
    RunUntil(1.0);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(image->GetFillAmount(), 0.75f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 8.f);
    // More than one call shows that listeners hear the steps on the way, not just the final value.
    EXPECT_GT(changes, 1);
    EXPECT_EQ(sprite->GetSize(), Vector2(5, 0.5f));
    EXPECT_FALSE(UiTweens::SpriteSizeTo(sprite, 2, 1.f, 1.f).IsActive());  // no third side
}

// A tween of a component goes with the component, even when its node stays.
TEST_F(UiTweensTest, DestroyedComponentDropsItsTween) {
    Node* n = MakeUiNode();
    auto* image = n->AddComponent<Image>();
    int completed = 0;
    Tween t = UiTweens::FadeTo(image, 0.f, 1.f).OnComplete([&] { ++completed; });
    RunUntil(0.3);
    Object::Destroy(image);
    // Well past the fade's one-second length, so a tween that had outlived its image would have
    // completed and been counted by now.
    RunUntil(2.0);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(t.IsActive());
    // The cast picks one FadeTo overload, which a bare nullptr could not do. A null target yields
    // an inactive tween.
    EXPECT_FALSE(UiTweens::FadeTo(static_cast<Image*>(nullptr), 1.f, 1.f).IsActive());
}

}  // namespace

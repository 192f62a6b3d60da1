// The tween facade on skeletons: fades and colours of the world variant, the UI variant's
// alpha, and the tap hand's clicking skeleton in the finger guide.
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "script/DoTw.h"
#include "tests/script/SkelWorld.h"

namespace luacall_test {
namespace {

class DoTwSkelTest : public SkelWorld {};

TEST_F(DoTwSkelTest, FadeAndColourTheWorldSkeleton) {
    auto* s = WorldSkel();
    std::vector<double> done;
    Tween t = DoTw::DoFade(s, 1.f, 0.f, 1.f, Record(done));
    EXPECT_TRUE(t.IsActive());
    EXPECT_FLOAT_EQ(s->GetColor().a, 1.f);
    RunUntil(1.1);
    EXPECT_FLOAT_EQ(s->GetColor().a, 0.f);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NEAR(done[0], 1.0, 0.02);
    done.clear();
    t = DoTw::DoColor(s, Vector3(1, 0, 0.5f), 1.f, 0.8f, Record(done));
    EXPECT_TRUE(t.IsActive());
    RunUntil(2.2);
    EXPECT_EQ(s->GetColor(), Color(1, 0, 0.5f, 0.8f));
    EXPECT_EQ(done.size(), 1u);  // once, from the alpha channel
    done.clear();
    DoTw::FadeColorFromTo(s, "#000000", "#ffffff", 1.f, Record(done));
    EXPECT_EQ(s->GetColor(), Color(0, 0, 0, 1));
    RunUntil(3.3);
    EXPECT_EQ(s->GetColor(), Color(1, 1, 1, 1));
    EXPECT_EQ(done.size(), 1u);
}

TEST_F(DoTwSkelTest, FadeTheUiSkeletonReturnsNoTween) {
    auto* u = UiSkel();
    std::vector<double> done;
    EXPECT_FALSE(DoTw::DoFade(u, 0.f, 1.f, 1.f, Record(done)).IsActive());
    EXPECT_FLOAT_EQ(u->GetSkeleton()->color.a, 0.f);
    RunUntil(0.5);
    EXPECT_GT(u->GetSkeleton()->color.a, 0.3f);  // on its way (the library's default ease)
    EXPECT_LT(u->GetSkeleton()->color.a, 1.f);
    RunUntil(1.1);
    EXPECT_FLOAT_EQ(u->GetSkeleton()->color.a, 1.f);
    EXPECT_EQ(done.size(), 1u);
}

// A tap guide on a hand with a clicking skeleton loops "click" until the next guide.
TEST_F(DoTwSkelTest, TapGuideClicksTheHandsSkeleton) {
    Node* canvas = Node::Create("Canvas");
    canvas->UseTransform<RectTransform>();
    canvas->AddComponent<Canvas>();
    Node* finger = Node::Create("finger", canvas->GetTransform());
    finger->UseTransform<RectTransform>();
    auto* group = finger->AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    auto* hand = UiSkel("tap", finger);
    Node* draw = Node::Create("draw", finger->GetTransform());
    draw->UseTransform<RectTransform>();
    Node* target = Node::Create("target");
    Node* cam = Node::Create("cam");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    DoTw::DoNewFinger(finger, target, nullptr, nullptr, Vector3(), false, "", Value());
    Frames(1);
    EXPECT_EQ(Playing(hand->GetState()), "click");
    EXPECT_TRUE(hand->GetState()->GetCurrent(0)->loop);
    RunUntil(0.2);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1.f);
    EXPECT_FALSE(draw->GetActiveSelf());
}

}  // namespace
}  // namespace luacall_test

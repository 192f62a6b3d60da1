// The finger guide, drawn lines and canvas points of the facade, on a 400 x 200 headless screen
// with an orthographic main camera (20 pixels per world unit, the world origin at the centre).
#include "DoTwFixture.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace dotw_test {
namespace {

// Checks the guide by stepping the clock to the joins between its phases and reading the finger's
// position, scale, alpha and active state there. SetUp builds the shared scene on top of the
// fixture's world: a tagged camera, a canvas, a transparent finger under it and two world points.
// Guide positions are measured from the canvas centre, so a world point maps to 20 times its
// coordinates plus the offset passed in. A second fixture adds the hands, trail, effect and
// circle, and the last tests use the same canvas for lines and point conversion.
class DoTwGuideTest : public DoTwFixture {
protected:
    // The base SetUp must come first: it registers the types, resets the world and starts the
    // presentation, and nodes made before that reset would not belong to this test's world.
    void SetUp() override {
        DoTwFixture::SetUp();
        Node* cam = MakeNode("MainCamera");
        // The tag marks this as the main camera, which calls without a camera argument, such as
        // World2UI, depend on.
        cam->SetTag("MainCamera");
        cam->GetTransform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        Node* c = MakeNode("Canvas");
        canvas = c->AddComponent<Canvas>();
        // No frame has run yet, so the canvas rectangle is brought up to date by hand before
        // anything is measured against it.
        canvas->UpdateRect();
        finger = MakeUiNode("finger", c);
        group = finger->AddComponent<CanvasGroup>();
        group->SetAlpha(0);
        start = MakeNode("start");
        end = MakeNode("end");
        // Five units to the right of the centre is 5 * 20 = 100 on the canvas, the x value
        // expected wherever a guide reaches this point.
        end->GetTransform()->SetPosition({5, 0, 0});
    }
    // The cast holds because MakeUiNode gives the finger a RectTransform.
    RectTransform* FingerRect() { return static_cast<RectTransform*>(finger->GetTransform()); }

    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    Node* finger = nullptr;
    CanvasGroup* group = nullptr;
    Node* start = nullptr;
    Node* end = nullptr;
};

// Tap: fade in 0.3 s, scale 1.1 in 0.3 s, 0.9 in 0.5 s, 1 in 0.2 s, wait 0.1 s, hide.
TEST_F(DoTwGuideTest, TapPulsesThenHides) {
    finger->SetActive(false);
    // Without an end point the guide is a tap. The start lies at the world origin, so the anchored
    // position is just the offset, 10 to the right.
    DoTw::DoFinger(finger, start, nullptr, nullptr, {10, 0, 0});
    EXPECT_TRUE(finger->GetActiveSelf());
    EXPECT_EQ(FingerRect()->GetAnchoredPosition(), Vector2(10, 0));
    RunUntil(0.3);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1.f);
    // The phases add up: 0.3 + 0.3 = 0.6, then 1.1 after the shrink, 1.3 after the return to 1 and
    // 1.4 after the wait. The check at 1.38 catches the finger still showing shortly before it
    // hides.
    RunUntil(0.6);
    EXPECT_EQ(finger->GetTransform()->GetLocalScale(), Vector3(1.1f, 1.1f, 1.1f));
    RunUntil(1.1);
    EXPECT_EQ(finger->GetTransform()->GetLocalScale(), Vector3(0.9f, 0.9f, 0.9f));
    RunUntil(1.38);
    EXPECT_TRUE(finger->GetActiveSelf());
    RunUntil(1.4);
    EXPECT_FALSE(finger->GetActiveSelf());
    EXPECT_EQ(finger->GetTransform()->GetLocalScale(), Vector3::One());
}

// Drag: fade in 0.1 s, glide to the end point in 1 s, fade out 0.1 s, wait 0.5 s, hide.
TEST_F(DoTwGuideTest, DragGlidesToTheEndPoint) {
    // The camera may be handed over as its node. The offset of 5 in y applies to both ends of the
    // glide, so the finger travels from (0, 5) to (100, 5).
    DoTw::DoFinger(finger, start, end, camera->GetNode(), {0, 5, 0});
    EXPECT_EQ(FingerRect()->GetAnchoredPosition(), Vector2(0, 5));
    RunUntil(0.1);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1.f);
    RunUntil(1.1);
    EXPECT_EQ(FingerRect()->GetAnchoredPosition(), Vector2(100, 5));
    RunUntil(1.2);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0.f);
    // The fade out ends at 1.2 s and the wait at 1.7 s, so the finger is transparent but still
    // active here.
    RunUntil(1.68);
    EXPECT_TRUE(finger->GetActiveSelf());
    RunUntil(1.7);
    EXPECT_FALSE(finger->GetActiveSelf());
}

// A new guide completes the one still showing, then shows itself.
TEST_F(DoTwGuideTest, NewGuideReplacesTheRunningOne) {
    DoTw::DoFinger(finger, start, end, nullptr, {});
    // Halfway through the first guide, whose glide would otherwise last until 1.1 s.
    RunUntil(0.5);
    DoTw::DoFinger(finger, end, nullptr, nullptr, {});
    EXPECT_TRUE(finger->GetActiveSelf());
    EXPECT_EQ(FingerRect()->GetAnchoredPosition(), Vector2(100, 0));
    // Had the old glide survived, these frames would pull the finger back to a point short of 100.
    RunUntil(0.6);
    EXPECT_EQ(FingerRect()->GetAnchoredPosition(), Vector2(100, 0));  // the drag is over
    // The second guide is a tap begun at 0.5 s, so it hides at 0.5 + 1.4 = 1.9 s.
    RunUntil(2.0);
    EXPECT_FALSE(finger->GetActiveSelf());
}

// The three calls lack, in turn, the finger, the start point and a canvas above the finger.
TEST_F(DoTwGuideTest, GuideWithoutItsPartsDoesNothing) {
    DoTw::DoFinger(nullptr, start, end, nullptr, {});
    DoTw::DoFinger(finger, nullptr, end, nullptr, {});
    Node* loose = MakeUiNode("loose");  // under no canvas
    DoTw::DoFinger(loose, start, nullptr, nullptr, {});
    RunUntil(2.0);
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
}

// The newer finger: two hands, a trail and an effect under the draw hand, a circle with a clip.
class DoTwNewFingerTest : public DoTwGuideTest {
protected:
    // DoNewFinger is given the finger alone and has to find these parts beneath it, so names and
    // nesting belong to the test's setup. Trail, effect and circle begin inactive, which lets a
    // test see the guide switch them on.
    void SetUp() override {
        DoTwGuideTest::SetUp();
        tapHand = MakeUiNode("tap", finger);
        drawHand = MakeUiNode("draw", finger);
        trial = MakeNode("trial", drawHand);
        trail = trial->AddComponent<TrailRenderer>();
        trial->SetActive(false);
        effect = MakeNode("effect", drawHand);
        effect->SetActive(false);
        drawClip = AddClip(drawHand, "GuideDraw");
        circle = MakeUiNode("DoCirclePoint", finger);
        spot = MakeUiNode("spot", circle);
        circleClip = AddClip(spot, "FingerDoCircle");
        circle->SetActive(false);
        spot->SetActive(false);
    }
    Animation* AddClip(Node* n, const char* name) {
        auto clip = std::make_shared<AnimationClip>();
        clip->SetLength(1.f);
        auto* animation = n->AddComponent<Animation>();
        // With automatic play off, a clip found playing later was started by the guide.
        animation->playAutomatically = false;
        animation->AddClip(clip, name);
        return animation;
    }
    Node *tapHand = nullptr, *drawHand = nullptr, *trial = nullptr, *effect = nullptr, *circle = nullptr,
         *spot = nullptr;
    TrailRenderer* trail = nullptr;
    Animation *drawClip = nullptr, *circleClip = nullptr;
};

// A tap shows the tap hand at the start and stays until the next guide.
TEST_F(DoTwNewFingerTest, TapShowsTheTapHandAndStays) {
    // The point named end serves as the start here, which puts the finger at x = 100. With no
    // second point and the drawing flag false, the guide is a tap.
    DoTw::DoNewFinger(finger, end, nullptr, nullptr, {}, false, "", {});
    EXPECT_TRUE(tapHand->GetActiveSelf());
    EXPECT_FALSE(drawHand->GetActiveSelf());
    EXPECT_EQ(FingerRect()->GetAnchoredPosition(), Vector2(100, 0));
    RunUntil(5.0);
    EXPECT_TRUE(finger->GetActiveSelf());
}

TEST_F(DoTwNewFingerTest, DragWithTheEffectThenHides) {
    DoTw::DoNewFinger(finger, start, end, nullptr, {}, false, "", {});
    EXPECT_TRUE(drawHand->GetActiveSelf());
    EXPECT_FALSE(tapHand->GetActiveSelf());
    EXPECT_TRUE(effect->GetActiveSelf());
    // The times match DoFinger's drag: arrival at 0.1 + 1 = 1.1 s and hiding at 1.7 s, when the
    // effect goes off as well.
    RunUntil(1.1);
    EXPECT_EQ(FingerRect()->GetAnchoredPosition(), Vector2(100, 0));
    RunUntil(1.7);
    EXPECT_FALSE(effect->GetActiveSelf());
    EXPECT_FALSE(finger->GetActiveSelf());
}

TEST_F(DoTwNewFingerTest, DrawingSetsTheTrailAndPlaysItsClip) {
    // The drawing flag selects the draw hand even without an end point, and the colour text sets
    // both ends of the trail.
    DoTw::DoNewFinger(finger, start, nullptr, nullptr, {}, true, "#00FF00", {});
    EXPECT_TRUE(drawHand->GetActiveSelf());
    EXPECT_TRUE(trial->GetActiveSelf());
    EXPECT_FLOAT_EQ(trail->startWidth, 70.f);
    EXPECT_EQ(trail->startColor, Color(0, 1, 0, 1));
    EXPECT_EQ(trail->endColor, Color(0, 1, 0, 1));
    EXPECT_TRUE(drawClip->IsPlaying("GuideDraw"));
}

TEST_F(DoTwNewFingerTest, CirclingScalesTheCircleAndPlaysItsClip) {
    // A number as the last argument turns drawing into circling. It scales x and y by 2.5 and
    // leaves z at 1.
    DoTw::DoNewFinger(finger, start, nullptr, nullptr, {}, true, "", Value(2.5));
    EXPECT_TRUE(circle->GetActiveSelf());
    EXPECT_TRUE(spot->GetActiveSelf());
    EXPECT_EQ(circle->GetTransform()->GetLocalScale(), Vector3(2.5f, 2.5f, 1));
    EXPECT_TRUE(circleClip->IsPlaying("FingerDoCircle"));
}

TEST_F(DoTwGuideTest, DrawLineGrowsACopyTowardsTheSecondPoint) {
    Node* line = MakeUiNode("line", canvas->GetNode());
    static_cast<RectTransform*>(line->GetTransform())->SetSizeDelta({8, 1});
    line->SetActive(false);
    std::vector<double> done;
    DoTw::DrawLine(canvas->GetNode(), line, {200, 100, 0}, {230, 100, 0}, 0.5f, Record(done));
    // The canvas already held the finger and the line, so the copy is the third child, at index 2.
    // The template stays inactive while the copy is switched on.
    ASSERT_EQ(canvas->GetNode()->GetChildCount(), 3);
    Node* copy = canvas->GetNode()->GetChild(2);
    EXPECT_TRUE(copy->GetActiveSelf());
    EXPECT_EQ(copy->GetTransform()->GetPosition(), Vector3(200, 100, 0));
    EXPECT_EQ(-copy->GetTransform()->Up(), Vector3(1, 0, 0));  // its downward axis points at p2
    RunUntil(1.0);
    // The width of 8 comes from the template. The points are 30 apart and the expected length is
    // 40, ten more than the gap.
    EXPECT_EQ(static_cast<RectTransform*>(copy->GetTransform())->GetSizeDelta(), Vector2(8, 40));
    EXPECT_EQ(done.size(), 1u);

    // A copy that is no UI rectangle is only placed; nothing calls back.
    Node* plain = MakeNode("plain");
    EXPECT_FALSE(DoTw::DrawLine(canvas->GetNode(), plain, {1, 2, 0}, {5, 5, 0}, 0.5f, Record(done)).IsActive());
    RunUntil(2.0);
    EXPECT_EQ(done.size(), 1u);
}

TEST_F(DoTwGuideTest, CanvasAndScreenPointsOfWorldPoints) {
    RectTransform* canvasRect = static_cast<RectTransform*>(canvas->GetNode()->GetTransform());
    // Here the origin is the canvas corner, not its centre: x = 200 + 5 * 20 = 300 and y = 100 + 0
    // = 100. World point (-10, -5) lands on the corner itself, (0, 0).
    EXPECT_EQ(DoTw::WorldToUiCanvasPosition(canvasRect, camera, {5, 0, 0}), Vector2(300, 100));
    EXPECT_EQ(DoTw::WorldToUiCanvasPosition(canvasRect, camera->GetNode(), {-10, -5, 0}), Vector2(0, 0));
    EXPECT_EQ(DoTw::World2UI({5, 2.5f, 0}), Vector2(300, 150));
    // Without a canvas rectangle the answer is zero, which is also the answer below when no main
    // camera is active.
    EXPECT_EQ(DoTw::WorldToUiCanvasPosition(nullptr, camera, {5, 0, 0}), Vector2(0, 0));
    camera->GetNode()->SetActive(false);  // no main camera
    EXPECT_EQ(DoTw::World2UI({5, 2.5f, 0}), Vector2(0, 0));
}

}  // namespace
}  // namespace dotw_test

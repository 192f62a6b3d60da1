/*
 * Plays the finger hints. Both entry points first go through Prepare, which ends the finger's
 * running tweens, shows it and fills a Stage with the start and end points in canvas coordinates;
 * when it returns false no guide starts. The older guide builds one sequence that hides the finger
 * in its last step. The newer one switches between the two hands and picks circle, draw, drag or
 * tap; of these, the drag alone hides the finger itself.
 */
#include "script/FingerGuide.h"

#include "engine/skeletal/SkelState.h"
#include "engine/skeletal/SkeletonImage.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

#include "engine/anim/Animation.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "script/HtmlColor.h"
#include "script/TweenTargets.h"

using namespace engine;

namespace {

// The draw hand follows the circling spot through the position follower of the mini-game layer
// (found by its registered name; without that layer the hand stays where it was put).
void FollowCircle(Node* drawHand, Node* spot) {
    const engine::TypeInfo* type = engine::TypeRegistry::Get().Find("MoveFollowObj");
    if (!type) return;
    // An existing follower is reused, so repeated circle guides do not pile up components on the
    // hand.
    engine::Component* follower = drawHand->GetComponent(std::string_view("MoveFollowObj"));
    if (!follower) follower = drawHand->AddComponent(type);
    if (!follower) return;
    // The target has to be in place before StartFollow is invoked below.
    if (const engine::FieldInfo* f = type->FindField("FollowTarget"))
        engine::SetFieldValue(*f, follower, engine::Value(static_cast<engine::Object*>(spot->GetTransform())));
    if (const engine::MethodGroup* start = type->FindMethod("StartFollow")) engine::InvokeMethod(*start, follower, {});
}


// What every guide starts from: the finger shown and placed at the start point.
struct Stage {
    Node* finger = nullptr;
    RectTransform* rect = nullptr;
    // Optional: without a group the fades are left out and the rest of the guide still plays.
    CanvasGroup* group = nullptr;
    Camera* camera = nullptr;
    RectTransform* canvasRect = nullptr;
    // Null when no end node was given; this is what tells a tap from a drag, and p1 is filled in
    // only when it is set.
    Transform* end = nullptr;
    Vector2 p0, p1;
};

// The world point of `node` as a point of the canvas rectangle (screen-space canvases).
bool CanvasPoint(Transform* node, const Stage& s, const Vector3& off, Vector2& out) {
    // A point on an overlay canvas already stands in screen pixels (the engine's rule).
    Canvas* pointCanvas = node->GetNode()->GetComponentInParent<Canvas>();
    Vector3 screen = pointCanvas && pointCanvas->DrawsAsOverlay() ? node->GetPosition()
                                                                   : s.camera->WorldToScreenPoint(node->GetPosition());
    Canvas* canvas = s.canvasRect->GetNode()->GetComponent<Canvas>();
    // The conversion expects a null camera for an overlay canvas and the canvas's own camera
    // otherwise, which need not be the scene camera used above.
    const Camera* canvasCam =
        canvas && canvas->renderMode != RenderMode::ScreenSpaceOverlay ? canvas->GetWorldCamera() : nullptr;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(s.canvasRect, {screen.x, screen.y}, canvasCam, out))
        return false;
    // Added after the conversion, so the offset is in canvas units whatever the distance to the
    // camera; its z is ignored.
    out += Vector2(off.x, off.y);
    return true;
}

// Completes the guide still showing, shows the finger and works out both points; false when the
// guide cannot be shown.
bool Prepare(Object* finger, Object* startp, Object* endp, Object* cam, const Vector3& off, Stage& s) {
    s.finger = TweenTargets::NodeOf(finger);
    Transform* start = TweenTargets::TransformOf(startp);
    if (!s.finger || !start) return false;
    s.camera = TweenTargets::CameraOf(cam);
    s.canvasRect = TweenTargets::RootUiRect(s.finger);
    s.rect = dynamic_cast<RectTransform*>(s.finger->GetTransform());
    s.group = s.finger->GetComponent<CanvasGroup>();
    // Must come before SetActive: completing an old sequence runs its last callback, which hides
    // this same finger. In the other order the new guide would be switched off at once.
    Tweens::KillNode(s.finger, true);
    s.finger->SetActive(true);
    if (!s.camera || !s.canvasRect || !s.rect || !CanvasPoint(start, s, off, s.p0)) return false;
    s.end = TweenTargets::TransformOf(endp);
    if (s.end && !CanvasPoint(s.end, s, off, s.p1)) return false;
    // Drag gives only the destination of its glide, so the finger has to stand at p0 before the
    // sequence is built.
    s.rect->SetAnchoredPosition(s.p0);
    return true;
}

// Fade in, glide to p1 in 1 s, fade out, wait 0.5 s; then `hide`.
Sequence Drag(const Stage& s) {
    // With a group this lasts 0.1 + 1 + 0.1 + 0.5 = 1.7 s, without one 1.5 s. The caller appends
    // its own hiding callback to the returned sequence.
    Sequence seq = Tweens::NewSequence();
    if (s.group) seq.Append(UiTweens::FadeTo(s.group, 1.f, 0.1f));
    seq.Append(UiTweens::AnchorMove(s.rect, s.p1, 1.f));
    if (s.group) seq.Append(UiTweens::FadeTo(s.group, 0.f, 0.1f));
    seq.AppendInterval(0.5f);
    // Ties the sequence to the finger's rectangle, so that KillNode in the next Prepare finds and
    // completes it.
    seq.SetTarget(s.rect);
    return seq;
}

// Accepts a null node, so the result of a child lookup can be passed straight in.
void PlayClip(Node* node, const char* clip) {
    if (!node) return;
    if (auto* animation = node->GetComponent<Animation>()) animation->Play(clip);
}

Node* ChildNamed(Node* node, const char* name) {
    return node ? node->Find(name) : nullptr;
}

}  // namespace

void FingerGuide::Show(Object* finger, Object* startp, Object* endp, Object* cam, const Vector3& off) {
    Stage s;
    if (!Prepare(finger, startp, endp, cam, off, s)) return;
    Sequence seq;
    if (s.end) {
        seq = Drag(s);
    } else {
        // A tap: the finger swells to 1.1, shrinks to 0.9 and ends at 1, so the next guide starts
        // from normal size. With the fade it takes 0.3 + 0.3 + 0.5 + 0.2 + 0.1 = 1.4 s.
        seq = Tweens::NewSequence();
        if (s.group) seq.Append(UiTweens::FadeTo(s.group, 1.f, 0.3f));
        seq.Append(TransformTweens::Scale(s.rect, Vector3::One() * 1.1f, 0.3f))
            .Append(TransformTweens::Scale(s.rect, Vector3::One() * 0.9f, 0.5f))
            .Append(TransformTweens::Scale(s.rect, Vector3::One(), 0.2f))
            .AppendInterval(0.1f);
        seq.SetTarget(s.rect);
    }
    // Shared by tap and drag. The Ref turns empty if the node is destroyed before the sequence
    // ends, hence the test.
    seq.AppendCallback([hide = Ref<Node>(s.finger)] {
        if (hide) hide->SetActive(false);
    });
}

void FingerGuide::ShowNew(Object* finger, Object* startp, Object* endp, Object* cam, const Vector3& off, bool isPaint,
                          const std::string& drawColor, float scale) {
    Stage s;
    if (!Prepare(finger, startp, endp, cam, off, s)) return;
    Node* tapHand = s.finger->GetChild(0);
    Node* drawHand = s.finger->GetChild(1);
    // Painting takes precedence over an end point: with both given, the draw or circle branch
    // below runs and no drag starts.
    bool tap = !s.end && !isPaint;
    // Only one hand is visible at a time; drag, draw and circle all use the second one.
    if (Node* shown = tap ? tapHand : drawHand) shown->SetActive(true);
    if (Node* other = tap ? drawHand : tapHand) other->SetActive(false);

    if (isPaint && drawColor.empty()) {  // circling
        if (Node* circle = ChildNamed(s.finger, "DoCirclePoint")) {
            circle->SetActive(true);
            Node* spot = circle->GetChild(0);
            if (spot) spot->SetActive(true);
            // Scaling the parent scales the spot inside it too: 1.5 makes the circle half as wide
            // and high again, while z stays 1.
            circle->GetTransform()->SetLocalScale({scale, scale, 1});
            PlayClip(spot, "FingerDoCircle");
            if (drawHand && spot) FollowCircle(drawHand, spot);
        }
    } else if (isPaint) {  // drawing
        if (Node* trial = ChildNamed(drawHand, "trial")) {
            trial->SetActive(true);
            if (auto* trail = trial->GetComponent<TrailRenderer>()) {
                trail->startWidth = 70;
                Color c;
                // Text that is not a valid colour leaves the trail's colours as they were.
                if (HtmlColor::TryParse(drawColor, c)) trail->startColor = trail->endColor = c;
            }
        }
        PlayClip(drawHand, "GuideDraw");
    } else if (s.end) {  // dragging
        Node* effect = ChildNamed(drawHand, "effect");
        if (effect) effect->SetActive(true);
        Sequence seq = Drag(s);
        // The effect sits under the hand that draw and circle also use, so it is switched off here
        // to keep it from showing in those guides.
        seq.AppendCallback([hide = Ref<Node>(s.finger), fx = Ref<Node>(effect)] {
            if (fx) fx->SetActive(false);
            if (hide) hide->SetActive(false);
        });
    }
    else if (auto* skel = tapHand ? tapHand->GetComponent<skeletal::SkeletonImage>() : nullptr) {
        // A tap shows the tap hand at the start point, clicking, until the next guide.
        skeletal::SkelState* state = skel->GetState();
        if (state && state->Data() && state->Data()->FindAnimation("click")) {
            // A lone tween with no callback, so nothing here hides the finger afterwards.
            if (s.group) UiTweens::FadeTo(s.group, 1.f, 0.1f);
            // Track 0 is emptied with no mix time first, so the looping click does not blend out
            // of what played there before.
            state->SetEmptyAnimation(0, 0);
            state->SetAnimation(0, "click", true);
        }
    }
}

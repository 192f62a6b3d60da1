#include "script/FingerGuide.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "script/TweenTargets.h"

using namespace engine;

namespace {

// The world point of `node` as a point of the canvas rectangle (screen-space canvases).
bool CanvasPoint(Transform* node, Camera* cam, RectTransform* canvasRect, const Vector3& off, Vector2& out) {
    Vector3 screen = cam->WorldToScreenPoint(node->GetPosition());
    Canvas* canvas = canvasRect->GetNode()->GetComponent<Canvas>();
    const Camera* canvasCam =
        canvas && canvas->renderMode != RenderMode::ScreenSpaceOverlay ? canvas->GetWorldCamera() : nullptr;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(canvasRect, {screen.x, screen.y}, canvasCam, out))
        return false;
    out += Vector2(off.x, off.y);
    return true;
}

}  // namespace

void FingerGuide::Show(Object* finger, Object* startp, Object* endp, Object* cam, const Vector3& off) {
    Node* node = TweenTargets::NodeOf(finger);
    Transform* start = TweenTargets::TransformOf(startp);
    if (!node || !start) return;
    Camera* camera = TweenTargets::CameraOf(cam);
    RectTransform* canvasRect = TweenTargets::RootUiRect(node);
    auto* rect = dynamic_cast<RectTransform*>(node->GetTransform());
    CanvasGroup* group = node->GetComponent<CanvasGroup>();
    Tweens::KillNode(node, true);
    node->SetActive(true);
    Vector2 p0;
    if (!camera || !canvasRect || !rect || !CanvasPoint(start, camera, canvasRect, off, p0)) return;

    Transform* end = TweenTargets::TransformOf(endp);
    Vector2 p1;
    if (end && !CanvasPoint(end, camera, canvasRect, off, p1)) return;
    rect->SetAnchoredPosition(p0);
    Sequence s = Tweens::NewSequence();
    if (!end) {
        if (group) s.Append(UiTweens::FadeTo(group, 1.f, 0.3f));
        s.Append(TransformTweens::Scale(rect, Vector3::One() * 1.1f, 0.3f))
            .Append(TransformTweens::Scale(rect, Vector3::One() * 0.9f, 0.5f))
            .Append(TransformTweens::Scale(rect, Vector3::One(), 0.2f))
            .AppendInterval(0.1f);
    } else {
        if (group) s.Append(UiTweens::FadeTo(group, 1.f, 0.1f));
        s.Append(UiTweens::AnchorMove(rect, p1, 1.f));
        if (group) s.Append(UiTweens::FadeTo(group, 0.f, 0.1f));
        s.AppendInterval(0.5f);
    }
    s.AppendCallback([hide = Ref<Node>(node)] {
        if (hide) hide->SetActive(false);
    });
    s.SetTarget(rect);
}

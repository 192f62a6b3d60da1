/*
 * Feeds the held left button's position to a painter and a completion checker on each tick, then
 * shows the checker's progress as a bar and a text. Both helpers get the same point, so what is
 * drawn and what is counted follow one path. Either helper, the bar or the text may be absent;
 * each use tests for null.
 */
#include "drawing/EarseController.h"

#include <sstream>

#include "drawing/PaintCompleteChecker.h"
#include "drawing/RenderTexturePainter.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void EarseController::OnStart() {
    // A reference that is already set is kept; only an empty one is looked up on this node.
    if (!_painter) _painter = GetNode()->GetComponent<RenderTexturePainter>();
    if (!_completeChecker) _completeChecker = GetNode()->GetComponent<PaintCompleteChecker>();
}

// The stream's default formatting applies: 0.5 gives "Progress:50%" and a third gives
// "Progress:33.3333%".
std::string EarseController::ProgressText(float progress) {
    std::ostringstream s;
    s << "Progress:" << progress * 100 << "%";
    return s.str();
}

void EarseController::ShowProgress(float progress) {
    // Only the width changes: progress 0.25 makes the bar 75 units wide at its present height.
    if (engine::RectTransform* bar = proBar.Get()) bar->SetSizeDelta(engine::Vector2(progress * 300, bar->GetSizeDelta().y));
    if (engine::Text* text = proTex.Get()) text->SetText(ProgressText(progress));
}

void EarseController::OnTick() {
    RenderTexturePainter* p = _painter.Get();
    PaintCompleteChecker* c = _completeChecker.Get();
    engine::Vector3 m = engine::Input::MousePosition();
    m.z = 0;
    if (engine::Input::GetMouseButton(0)) {
        if (p) p->Drawing(m, engine::Camera::Main(), true);
        if (c) {
            c->Drawing(m);
            ShowProgress(c->Progress());
        }
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        if (p) p->EndDraw();
        if (c) c->EndDraw();
    }
}

void EarseController::OnClickReset() {
    if (RenderTexturePainter* p = _painter.Get()) {
        // Erase mode is off while ShowScribbleComplete runs and is switched back on once the
        // checker has been reset, so the board leaves this method in erase mode.
        p->SetIsErase(false);
        p->ShowScribbleComplete();
    }
    if (PaintCompleteChecker* c = _completeChecker.Get()) c->Reset();
    if (RenderTexturePainter* p = _painter.Get()) p->SetIsErase(true);
    if (engine::RectTransform* bar = proBar.Get()) bar->SetSizeDelta(engine::Vector2(0, bar->GetSizeDelta().y));
    if (engine::Text* text = proTex.Get()) text->SetText("Progress:0%");
}

void EarseController::Reflect(engine::TypeBuilder<EarseController>& t) {
    using C = EarseController;
    t.Base<engine::Component>()
        .Field("proBar", &C::proBar, "rectangle of the progress bar")
        .Field("proTex", &C::proTex, "progress text")
        .Field("_painter", &C::_painter)
        .Field("_completeChecker", &C::_completeChecker)
        .Method("OnClickReset", &C::OnClickReset);
}

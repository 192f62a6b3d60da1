/*
 * Turns each press, drag and release of the mouse into one stroke: dragging extends it on the
 * painter's layer, and release draws that layer into _rt and clears it. _rt begins as a copy of
 * the raw image's picture and takes its place there, so finished strokes gather in _rt while the
 * running one stays on the layer.
 */
#include "drawing/PainterCanva2Controller2.h"

#include "drawing/Painter.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

void PainterCanva2Controller2::OnStart() {
    Painter* p = painterCanvas.Get();
    if (!p) return;
    p->GetNode()->SetActive(true);
    ownRt_ = std::make_shared<engine::RenderTexture>(std::max(1, p->m_renderTexWidth), std::max(1, p->m_renderTexHeight));
    _rt = ownRt_.get();
    // Fetched before _rt replaces it on the raw image, so both masks keep the untouched picture,
    // not the painted copy.
    engine::Texture* picture = rawImg ? rawImg->GetTexture() : nullptr;
    if (picture) _rt->CopyFrom(*picture);
    if (drawOtherRtMat) drawOtherRtMat->SetTexture("_MaskTex", picture);
    if (p->canvasMat) p->canvasMat->SetTexture("_MaskTex", picture);
    if (rawImg) rawImg->SetTexture(_rt.Get());
}

void PainterCanva2Controller2::OnTick() {
    Painter* p = painterCanvas.Get();
    if (!p) return;
    // The pen stays opaque because penAlpha is applied to the layer as a whole, on display and
    // again in the bake.
    penColor.a = 1;
    if (engine::Input::GetMouseButtonDown(0)) _mouseIsDown = true;
    if (engine::Input::GetMouseButton(0) && _mouseIsDown) {
        engine::Vector3 m = engine::Input::MousePosition();
        engine::Vector2 local;
        auto* rect = dynamic_cast<engine::RectTransform*>(p->GetNode()->GetTransform());
        // The position is already local to the rectangle, hence the final true passed to Drawing.
        if (rect && engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, engine::Vector2(m.x, m.y), nullptr, local)) {
            if (p->canvasMat) p->canvasMat->SetFloat("_Alpha", penAlpha);
            p->m_penColor = penColor;
            p->Drawing(engine::Vector3(local.x, local.y, 0), nullptr, p->m_rt.Get(), false, true);
        }
    }
    if (engine::Input::GetMouseButtonUp(0) && _mouseIsDown) {
        _mouseIsDown = false;
        if (drawOtherRtMat) {
            drawOtherRtMat->SetFloat("_Alpha", penAlpha);
            drawOtherRtMat->SetColor("_Color", penColor);
        }
        // Must run before ClearCanvas, which would otherwise wipe the stroke before it reaches
        // _rt.
        p->DrawRT2OtherRT(p->m_rt.Get(), _rt.Get(), drawOtherRtMat.Get());
        p->ClearCanvas(p->m_rt.Get());
        p->EndDraw();
    }
}

void PainterCanva2Controller2::Reflect(engine::TypeBuilder<PainterCanva2Controller2>& t) {
    using C = PainterCanva2Controller2;
    // ownRt_ is not registered; it owns the texture that _rt refers to.
    t.Base<engine::Component>()
        .Field("rawImg", &C::rawImg, "raw image showing the picture")
        .Field("painterCanvas", &C::painterCanvas)
        .Field("drawOtherRtMat", &C::drawOtherRtMat, "material that bakes a stroke")
        .Field("penAlpha", &C::penAlpha)
        .Field("penColor", &C::penColor)
        .Field("_mouseIsDown", &C::_mouseIsDown, "", false)
        .Field("_rt", &C::_rt, "", false);
}

/*
 * Feeds toolbar state and pointer input into a Painter. The physics step copies pen, colour,
 * sliders and mode into the painter and its pen material, and the frame step turns the button into
 * one ClickDraw, then Drawing calls, then EndDraw. Strokes therefore use the settings of the
 * latest physics step.
 */
#include "drawing/PaintCanvas2Controller.h"

#include "drawing/Painter.h"
#include "drawing/PenSetting.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace {
// Null for a missing group or when no toggle is on; callers then leave the painter's current pen
// or colour as it is.
engine::Toggle* BoardFirstActive(engine::ToggleGroup* g) {
    if (!g) return nullptr;
    auto on = g->ActiveToggles();
    return on.empty() ? nullptr : on.front();
}
}  // namespace

void PaintCanvas2Controller::OnClickClearCanvas() {
    if (Painter* p = painterCanvas.Get()) p->ClearCanvas();
}

void PaintCanvas2Controller::OnFixedTick() {
    Painter* p = painterCanvas.Get();
    if (!p || !p->penMat) return;
    engine::Toggle* pen = BoardFirstActive(leftBar.Get());
    engine::Image* penImage = pen ? pen->GetNode()->GetComponent<engine::Image>() : nullptr;
    if (penImage && penImage->GetSprite()) p->penMat->SetMainTexture(penImage->GetSprite()->GetTexture());
    // In rainbow mode the painter moves m_penColor itself while dragging, so copying a toolbar
    // colour here would undo the cycle at each step.
    const bool rainbow = isColorfulBar && isColorfulBar->GetIsOn();
    if (!rainbow) {
        PenSetting* setting = pen ? pen->GetNode()->GetComponent<PenSetting>() : nullptr;
        // The pen texture is multiplied by the pen colour, so white lets such a pen show its own
        // colours.
        if (setting && setting->isRawImg) {
            p->m_penColor = engine::Color::White();
        } else if (engine::Toggle* colour = BoardFirstActive(rightBar.Get())) {
            if (auto* img = colour->GetNode()->GetComponent<engine::Image>()) p->m_penColor = img->color;
        }
    }
    if (penAlphaBar) p->penMat->SetFloat("_Alpha", penAlphaBar->GetValue());
    if (penScaleBar) p->brushScale = penScaleBar->GetValue();
    if (penLerp) p->drawLerpDamp = penLerp->GetValue();
    p->SetIsErase(isEarseBar && isEarseBar->GetIsOn());
    p->paintType = rainbow ? Painter::PaintType::DrawColorfulLine : Painter::PaintType::DrawLine;
}

void PaintCanvas2Controller::OnTick() {
    Painter* p = painterCanvas.Get();
    if (!p) return;
    engine::Vector3 pos = engine::Input::MousePosition();
    pos.z = 0;
    if (engine::Input::GetMouseButtonDown(0)) {
        // Remembers that the press was seen here; drags and releases without it are ignored.
        _isMouseDown = true;
        p->ClickDraw(pos, engine::Camera::Main(), p->PenTexture(), p->brushScale, p->penMat.Get(), p->m_rt.Get());
    } else if (engine::Input::GetMouseButton(0) && _isMouseDown) {
        p->Drawing(pos, engine::Camera::Main(), p->m_rt.Get(), false);
    }
    // Tested apart from the press, so a press and release within one frame still ends the stroke.
    if (engine::Input::GetMouseButtonUp(0) && _isMouseDown) {
        p->EndDraw();
        _isMouseDown = false;
    }
}

void PaintCanvas2Controller::Reflect(engine::TypeBuilder<PaintCanvas2Controller>& t) {
    using C = PaintCanvas2Controller;
    t.Base<engine::Component>()
        .Field("leftBar", &C::leftBar, "toggle group of pens")
        .Field("rightBar", &C::rightBar, "toggle group of colours")
        .Field("penScaleBar", &C::penScaleBar)
        .Field("penAlphaBar", &C::penAlphaBar)
        .Field("penLerp", &C::penLerp)
        .Field("isEarseBar", &C::isEarseBar)
        .Field("isColorfulBar", &C::isColorfulBar)
        .Field("painterCanvas", &C::painterCanvas)
        .Field("_isMouseDown", &C::_isMouseDown, "", false)
        .Method("OnClickClearCanvas", &C::OnClickClearCanvas);
}

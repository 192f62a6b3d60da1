/*
 * While the left button is held, each tick paints one piece at the pointer into m_rt2, draws m_rt2
 * into m_rt, then clears m_rt2 for the next piece; releasing the button ends the stroke.
 */
#include "drawing/ScribbleImage2Controller.h"

#include "drawing/Painter.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"

void ScribbleImage2Controller::ChangeScribbleTexture(engine::Texture* texture) {
    if (Painter* p = painter.Get()) p->SetSourceTex(texture);
}

void ScribbleImage2Controller::OnTick() {
    Painter* p = painter.Get();
    if (!p) return;
    auto* cam = dynamic_cast<engine::Camera*>(_targetCamera.Get());
    if (!cam) cam = engine::Camera::Main();
    if (engine::Input::GetMouseButtonDown(0)) _mouseIsDown = true;
    // _mouseIsDown is set only by a press seen here with a painter present, so a hold that began
    // earlier paints nothing until the next press.
    if (engine::Input::GetMouseButton(0) && _mouseIsDown && p->m_rt2) {
        engine::Vector3 m = engine::Input::MousePosition();
        m.z = 0;
        p->Drawing(m, cam, p->m_rt2.Get(), false, false);
        p->DrawRT2OtherRT(p->m_rt2.Get(), p->m_rt.Get(), p->canvasMat2.Get());
        // A piece left in m_rt2 would be drawn into m_rt again on the next tick.
        p->ClearCanvas(p->m_rt2.Get());
    }
    if (engine::Input::GetMouseButtonUp(0) && _mouseIsDown) {
        _mouseIsDown = false;
        p->EndDraw();
    }
}

void ScribbleImage2Controller::Reflect(engine::TypeBuilder<ScribbleImage2Controller>& t) {
    using C = ScribbleImage2Controller;
    t.Base<engine::Component>()
        .Field("painter", &C::painter, "Painter in ScribbleOverlay mode")
        .Field("_targetCamera", &C::_targetCamera, "camera (the main camera when unset)")
        .Field("_mouseIsDown", &C::_mouseIsDown, "", false)
        .Method("ChangeScribbleTexture", &C::ChangeScribbleTexture);
}

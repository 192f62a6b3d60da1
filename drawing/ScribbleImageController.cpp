/*
 * Colours a board along the pointer by making two painters work in step. While the button is held,
 * each tick erases the pointer's spot from the board's own layer, paints the same spot on the
 * temporary painter, and stamps that painter's layer back into the board. OnStart sets the
 * painters' modes and brush sizes, and OnTick does nothing unless both exist. Releasing the button
 * ends the stroke on both.
 */
#include "drawing/ScribbleImageController.h"

#include "drawing/RenderTexturePainter.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"

void ScribbleImageController::OnStart() {
    if (!_painterCanvas) _painterCanvas = GetNode()->GetComponent<RenderTexturePainter>();
    RenderTexturePainter* own = _painterCanvas.Get();
    RenderTexturePainter* temp = tempPainter.Get();
    if (!own || !temp) return;
    own->SetMode(RenderTexturePainter::PaintType::None);
    temp->SetMode(RenderTexturePainter::PaintType::Scribble);
    // The erasing brush is a little smaller than the painting one: a temp scale of 0.5 gives 0.46
    // here.
    own->brushScale = temp->brushScale * 0.92f;
}

void ScribbleImageController::ChangeScribbleTexture(engine::Texture* texture) {
    if (RenderTexturePainter* own = _painterCanvas.Get()) own->SetSourceTexture(texture);
}

void ScribbleImageController::OnTick() {
    RenderTexturePainter* own = _painterCanvas.Get();
    RenderTexturePainter* temp = tempPainter.Get();
    if (!own || !temp) return;
    engine::Vector3 m = engine::Input::MousePosition();
    m.z = 0;
    // The picture is copied at the press, so one set through ChangeScribbleTexture during a stroke
    // reaches the temp painter at the next press.
    if (engine::Input::GetMouseButtonDown(0)) temp->SetSourceTexture(own->GetSourceTexture());
    if (engine::Input::GetMouseButton(0)) {
        own->SetIsErase(true);
        if (temp->canvasMat) {
            temp->canvasMat->SetInt("_BlendSrc", 5);
            temp->canvasMat->SetInt("_BlendDst", 10);
        }
        own->Drawing(m, nullptr, false);
        temp->Drawing(m, nullptr, false);
        // The first pair of blend values holds only for the two Drawing calls; the material must
        // be switched before ClickDraw uses it for the stamp.
        if (temp->canvasMat) {
            temp->canvasMat->SetInt("_BlendSrc", 1);
            temp->canvasMat->SetInt("_BlendDst", 0);
        }
        // Erase mode has to end before the stamp, which draws into the same painter's layer.
        own->SetIsErase(false);
        // The coloured piece: the temp painter's layer through its canvas (the picture where
        // painted, replacing what the own painter erased), stamped at the temp painter's place.
        engine::Camera* cam = engine::Camera::Main();
        if (cam && temp->m_rt && temp->canvasMat) {
            engine::Vector3 at = cam->WorldToScreenPoint(temp->GetNode()->GetTransform()->GetPosition());
            at.z = 0;
            own->ClickDraw(at, cam, temp->m_rt.Get(), 1, temp->canvasMat.Get(), own->m_rt.Get());
        }
        temp->ClearCanvas();
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        own->EndDraw();
        temp->EndDraw();
    }
}

void ScribbleImageController::Reflect(engine::TypeBuilder<ScribbleImageController>& t) {
    using C = ScribbleImageController;
    t.Base<engine::Component>()
        .Field("tempPainter", &C::tempPainter, "painter that colours one stroke")
        .Field("_painterCanvas", &C::_painterCanvas, "the board's own painter (on its node when unset)")
        .Method("ChangeScribbleTexture", &C::ChangeScribbleTexture);
}

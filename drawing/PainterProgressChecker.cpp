/*
 * Binds the two coverage checkers to their painter and point data, and exposes the checking
 * surface they share to reflection. When a checker starts it takes an assigned painter or looks
 * for one on its own node, then calls Reset. Both Reflect methods register their own checkData and
 * painter first and then hand over to one template, so the two classes show scripts the same
 * checking fields and methods.
 */
#include "drawing/PainterProgressChecker.h"

#include "drawing/PaintCompleteChecker.h"
#include "drawing/Painter.h"
#include "engine/core/Node.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"

namespace {

// Member pointers inherited from a base class have the base's type, so each is cast to a pointer
// into C before it reaches the builder of C.
template <class C>
void CoverageCheckerSurface(engine::TypeBuilder<C>& t) {
    t.Field("canResetData", static_cast<bool C::*>(&C::canResetData), "work on a copy of the data's points")
        .Field("m_isDown", static_cast<bool C::*>(&C::m_isDown), "", false)
        .Field("m_prevMousePosition", static_cast<engine::Vector2 C::*>(&C::m_prevMousePosition), "", false)
        .Field("m_lerpSize", static_cast<engine::Vector2 C::*>(&C::m_lerpSize), "pen footprint in local units", false)
        .Field("m_totalCount", static_cast<int C::*>(&C::m_totalCount), "", false)
        .Property("m_checkPoints", [](C* c) { return c->CheckPoints(); })
        .Property("m_removePoints", [](C* c) { return c->RemovePoints(); })
        .Property("Progress", [](C* c) { return c->Progress(); })
        .Method("SetDataByTexture", [](C* c, engine::Texture* tex, engine::Texture* pen, float scale, int minAlpha) {
            c->SetDataByTexture(tex, pen, scale, minAlpha);
        })
        .Method("Reset", [](C* c) { c->Reset(); })
        .Method("ClickDraw", [](C* c, engine::Vector3 pos, engine::Camera* cam, bool reverse) { c->ClickDraw(pos, cam, reverse); },
                engine::Optional{2})
        .Method("Drawing", [](C* c, engine::Vector3 pos, engine::Camera* cam) { c->Drawing(pos, cam); }, engine::Optional{1})
        .Method("EndDraw", [](C* c) { c->EndDraw(); });
}

}  // namespace

// The shared_ptr owns the new object and checkData only points at it, so ownData_ has to live as
// long as checkData is used.
void PainterProgressChecker::MakeData() {
    ownData_ = std::make_shared<PainterCheckData>();
    checkData = ownData_.get();
}

// The painter is looked up before Reset, so CheckedPainter already returns it there. A painter
// that was assigned earlier is kept.
void PainterProgressChecker::OnStart() {
    if (!m_painter) m_painter = GetNode()->GetComponent<Painter>();
    Reset();
}

void PainterProgressChecker::Reflect(engine::TypeBuilder<PainterProgressChecker>& t) {
    t.Base<engine::Component>().Field("checkData", &PainterProgressChecker::checkData).Field("m_painter", &PainterProgressChecker::m_painter);
    t.Property("painter", [](PainterProgressChecker* c) { return c->m_painter.Get(); },
               [](PainterProgressChecker* c, Painter* p) { c->m_painter = p; });
    CoverageCheckerSurface(t);
}

void PaintCompleteChecker::MakeData() {
    ownData_ = std::make_shared<ScribbleCheckData>();
    checkData = ownData_.get();
}

// Same order as in PainterProgressChecker, but the node is searched for a RenderTexturePainter.
void PaintCompleteChecker::OnStart() {
    if (!m_painter) m_painter = GetNode()->GetComponent<RenderTexturePainter>();
    Reset();
}

void PaintCompleteChecker::Reflect(engine::TypeBuilder<PaintCompleteChecker>& t) {
    t.Base<engine::Component>().Field("checkData", &PaintCompleteChecker::checkData).Field("m_painter", &PaintCompleteChecker::m_painter);
    t.Property("painter", [](PaintCompleteChecker* c) { return c->m_painter.Get(); },
               [](PaintCompleteChecker* c, RenderTexturePainter* p) { c->m_painter = p; });
    CoverageCheckerSurface(t);
}

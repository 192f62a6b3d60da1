/*
 * Sets up a Painter with whatever was not assigned to it: materials, layer size and a sprite
 * renderer to show it. InitPainter does this once the component starts, or earlier if a pen
 * texture is set first. The mode lives in rtPaintType, and Sync copies it to the base before the
 * drawing calls. Each late tick ApplyLook passes on changes of mask and sorting before the base
 * does its own work.
 */
#include "drawing/RenderTexturePainter.h"

#include "engine/core/Node.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RawImage.h"

// Translates by name, not by number, because the two enums are separate types. A value outside the
// three drawing modes becomes None.
void RenderTexturePainter::Sync() {
    switch (rtPaintType) {
        case PaintType::Scribble: paintType = Painter::PaintType::Scribble; break;
        case PaintType::DrawLine: paintType = Painter::PaintType::DrawLine; break;
        case PaintType::DrawColorfulLine: paintType = Painter::PaintType::DrawColorfulLine; break;
        default: paintType = Painter::PaintType::None; break;
    }
}

void RenderTexturePainter::SetMode(PaintType t) {
    rtPaintType = t;
    Sync();
}

// The pen texture is stored in the pen material, so a call before OnStart has to run InitPainter
// first to get one.
void RenderTexturePainter::SetPenTex(engine::Texture* t) {
    if (!penMat) InitPainter();
    if (penMat) penMat->SetMainTexture(t);
}

void RenderTexturePainter::OnStart() { InitPainter(); }

// Can run more than once, through SetPenTex and then OnStart: materials and renderer are only
// created where they are missing, while the size is worked out afresh.
void RenderTexturePainter::InitPainter() {
    Sync();
    if (!penMat) {
        ownPen_ = std::make_shared<engine::Material>("Painter/Pen");
        penMat = ownPen_.get();
    }
    if (!canvasMat) {
        ownCanvas_ = std::make_shared<engine::Material>("Painter/Canvas");
        ownCanvas_->SetColor("_Color", m_canvasColor);
        canvasMat = ownCanvas_.get();
    }
    // The size must be settled before Painter::Init below. With useSourceTexSize and a 512 x 300
    // source the layer is 512 x 300; without a source texture the canvas fields apply, 256 x 256
    // by default.
    if (useSourceTexSize && m_sourceTex) {
        m_renderTexWidth = m_sourceTex->Width();
        m_renderTexHeight = m_sourceTex->Height();
    } else {
        m_renderTexWidth = m_canvasWidth;
        m_renderTexHeight = m_canvasHeight;
    }
    engine::Node* node = GetNode();
    if (node->GetComponent<engine::RawImage>())
        m_isUiCanvas = true;
    else if (!node->GetComponent<engine::SpriteRenderer>()) {
        node->AddComponent<engine::SpriteRenderer>();
        ownQuad_ = true;
    }
    ApplyLook();
    Painter::Init();
}

void RenderTexturePainter::ApplyLook() {
    // Only a change of maskTex is passed on: a board may give the canvas a mask of its own.
    if (canvasMat && maskTex.Get() != appliedMask_) {
        canvasMat->SetTexture("_MaskTex", maskTex.Get());
        appliedMask_ = maskTex.Get();
    }
    // A sprite renderer that was on the node beforehand keeps its own sorting layer and order.
    if (!ownQuad_) return;
    if (auto* sr = GetNode()->GetComponent<engine::SpriteRenderer>()) {
        if (sr->GetSortingLayerName() != sortingLayerName) sr->SetSortingLayerName(sortingLayerName);
        sr->sortingOrder = sortingOrder;
    }
}

void RenderTexturePainter::OnLateTick() {
    ApplyLook();
    Painter::OnLateTick();
}

// The base cleans up first, while the materials still exist. The references are then cleared only
// if they point at the materials made here, so that none is left on a released object; an assigned
// material stays referenced.
void RenderTexturePainter::OnDestroy() {
    Painter::OnDestroy();
    if (penMat.Get() == ownPen_.get()) penMat = nullptr;
    if (canvasMat.Get() == ownCanvas_.get()) canvasMat = nullptr;
    ownPen_.reset();
    ownCanvas_.reset();
}

void RenderTexturePainter::ClickDraw(const engine::Vector3& pos, engine::Camera* camera, engine::Texture* pen, float penScale,
                                     engine::Material* drawMat, engine::RenderTexture* rt) {
    Sync();
    Painter::ClickDraw(pos, camera, pen, penScale, drawMat, rt, false);
}

// The null stands for the render texture argument, so this call names no target layer of its own.
void RenderTexturePainter::Drawing(const engine::Vector3& pos, engine::Camera* camera, bool drawOutside) {
    Sync();
    Painter::Drawing(pos, camera, nullptr, drawOutside, false);
}

void RenderTexturePainter::Reflect(engine::TypeBuilder<RenderTexturePainter>& t) {
    using R = RenderTexturePainter;
    t.Base<engine::Component>()
        .Field("paintType", &R::rtPaintType, "Scribble 0, DrawLine 1, DrawColorfulLine 2, None 100")
        .Field("m_canvasWidth", &R::m_canvasWidth)
        .Field("m_canvasHeight", &R::m_canvasHeight)
        .Field("useSourceTexSize", &R::useSourceTexSize)
        .Field("sortingLayerName", &R::sortingLayerName, "sorting layer of the own display quad")
        .Field("sortingOrder", &R::sortingOrder, "sorting order of the own display quad")
        .Field("maskTex", &R::maskTex, "its alpha limits what of the layer shows")
        .Field("m_canvasColor", static_cast<engine::Color R::*>(&Painter::m_canvasColor), "shown where nothing is revealed; the erase cover")
        .Field("brushScale", static_cast<float R::*>(&Painter::brushScale))
        .Field("drawLerpDamp", static_cast<float R::*>(&Painter::drawLerpDamp))
        .Field("useVectorGraphic", static_cast<bool R::*>(&Painter::useVectorGraphic))
        .Field("m_penColor", static_cast<engine::Color R::*>(&Painter::m_penColor))
        .Field("m_sourceTex", static_cast<engine::Ref<engine::Texture> R::*>(&Painter::m_sourceTex))
        .Field("m_rt", static_cast<engine::Ref<engine::RenderTexture> R::*>(&Painter::m_rt), "", false)
        .Field("m_canvasMat", static_cast<engine::Ref<engine::Material> R::*>(&Painter::canvasMat))
        .Field("m_penMat", static_cast<engine::Ref<engine::Material> R::*>(&Painter::penMat))
        .Field("paintColorful", static_cast<std::vector<engine::Color> R::*>(&Painter::paintColorful))
        .Property("penTex", &R::GetPenTex, &R::SetPenTex)
        .Property("sourceTexture", &R::GetSourceTexture, &R::SetSourceTexture)
        .Property("isErase", [](R* p) { return p->GetIsErase(); }, [](R* p, bool e) { p->SetIsErase(e); })
        .Method("ClickDraw", [](R* p, engine::Vector3 pos, engine::Camera* cam, engine::Texture* pen, float scale, engine::Material* m,
                                engine::RenderTexture* rt) { p->ClickDraw(pos, cam, pen, scale, m, rt); },
                engine::Optional{5})
        .Method("Drawing", [](R* p, engine::Vector3 pos, engine::Camera* cam, bool outside) { p->Drawing(pos, cam, outside); },
                engine::Optional{2})
        .Method("EndDraw", [](R* p) { p->EndDraw(); })
        .Method("ClearCanvas", [](R* p) { p->ClearCanvas(); })
        .Method("ShowScribbleComplete", [](R* p) { p->ShowScribbleComplete(); });
}

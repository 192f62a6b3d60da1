#pragma once
// The boards' painting component: a Painter that makes its own pen and canvas materials and
// layer (sized from m_canvasWidth x m_canvasHeight, or from the source picture with
// useSourceTexSize), initialises itself when it first runs, and numbers its modes
// Scribble 0, DrawLine 1, DrawColorfulLine 2, None 100. Off a UI rectangle it shows the layer
// on a display quad of its own (a sprite renderer, 100 texture pixels per unit) in the sorting
// layer and order given; a mask texture limits what shows to the mask's alpha; the canvas
// colour (with its alpha) shows where Scribble mode has not revealed the picture yet, and is the
// cover that erase mode scratches away.
#include <memory>
#include <string>

#include "drawing/Painter.h"

class RenderTexturePainter : public Painter {
    SPROUT_OBJECT(RenderTexturePainter, Painter)
public:
    enum class PaintType : int { Scribble = 0, DrawLine = 1, DrawColorfulLine = 2, None = 100 };

    PaintType rtPaintType = PaintType::Scribble;  // reflected as "paintType"
    int m_canvasWidth = 256, m_canvasHeight = 256;
    bool useSourceTexSize = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    engine::Ref<engine::Texture> maskTex;

    engine::Texture* GetPenTex() const { return PenTexture(); }
    void SetPenTex(engine::Texture* t);
    engine::Texture* GetSourceTexture() const { return GetSourceTex(); }
    void SetSourceTexture(engine::Texture* t) { SetSourceTex(t); }
    void SetMode(PaintType t);

    // The board operations; each keeps the base mode in step with rtPaintType first.
    void ClickDraw(const engine::Vector3& screenPos, engine::Camera* camera = nullptr, engine::Texture* pen = nullptr,
                   float penScale = 1, engine::Material* drawMat = nullptr, engine::RenderTexture* rt = nullptr);
    void Drawing(const engine::Vector3& screenPos, engine::Camera* camera = nullptr, bool drawOutside = false);
    void ClearCanvas() { Painter::ClearCanvas(nullptr); }
    void ShowScribbleComplete() { Sync(); Painter::ShowScribbleComplete(); }
    void SetIsErase(bool erase) { Sync(); Painter::SetIsErase(erase); }
    void InitPainter();

    static void Reflect(engine::TypeBuilder<RenderTexturePainter>& t);

protected:
    void OnStart() override;
    void OnLateTick() override;
    void OnDestroy() override;

private:
    void Sync();
    void ApplyLook();
    std::shared_ptr<engine::Material> ownPen_, ownCanvas_;
    bool ownQuad_ = false;
    const engine::Texture* appliedMask_ = nullptr;
};

#pragma once
// The paint surface of the drawing and colouring games: a render texture painted on the CPU
// (pen stamps for a tap, rows of stamps or round-capped vector strokes for a drag) and shown
// through a canvas material, alone (free drawing), as the mask that reveals a source picture
// (colouring), with a second overlay layer, or as a cover that the pen scratches away (erase).
//
// Positions are screen positions mapped through a camera (or already local to the painter's
// UI rectangle); painting positions are texture pixels with the origin at the top left. Only
// the touched rectangle of a texture is marked changed, so the render device uploads that
// rectangle once per frame. The material properties used and their meaning on the CPU are
// listed in docs/painting.md.
#include <memory>
#include <vector>

#include "drawing/PaintBlend.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine {
class Camera;
class Sprite;
class MeshCollider;
}  // namespace engine

class Painter : public engine::Component {
    SPROUT_OBJECT(Painter, engine::Component)
public:
    enum class PaintType : int { Scribble = 0, ScribbleOverlay = 1, DrawLine = 2, DrawColorfulLine = 3, None = 100 };

    PaintType paintType = PaintType::Scribble;
    bool useVectorGraphic = true;
    bool m_renderTexMipmap = false;
    engine::Ref<engine::Texture> m_sourceTex;
    int m_renderTexWidth = 256, m_renderTexHeight = 256;
    engine::Color m_penColor = engine::Color::White();
    float brushScale = 1;
    float drawLerpDamp = 0.02f;
    bool m_isEraser = false;
    bool m_isUiCanvas = false;
    std::vector<engine::Color> paintColorful;
    float colorChangeRate = 1;
    bool isAutoInit = false;
    bool isShowSource = false;
    engine::Ref<engine::Material> penMat;
    engine::Ref<engine::Material> canvasMat;
    engine::Ref<engine::Material> canvasMat2;
    engine::Ref<engine::RenderTexture> m_rt, m_rt2;
    bool m_inited = false;
    int m_colorfulIndex = 1;
    engine::Vector2 m_prevMousePosition;
    float m_colorfulTime = 0;
    bool m_isDrawing = false;
    engine::Rect m_uv{0, 0, 1, 1};
    engine::Color m_canvasColor{1, 1, 1, 0};
    std::vector<engine::Ref<engine::MeshCollider>> m_colliders;

    // Properties.
    engine::Texture* GetSourceTex() const { return m_sourceTex.Get(); }
    void SetSourceTex(engine::Texture* t);
    engine::RenderTexture* GetRenderTexture() const { return m_rt.Get(); }
    void SetRenderTexture(engine::RenderTexture* rt);
    engine::RenderTexture* GetRenderTexture2() const { return m_rt2.Get(); }
    void SetRenderTexture2(engine::RenderTexture* rt);
    bool GetIsErase() const { return m_isEraser; }
    void SetIsErase(bool erase);
    bool IsInited() const { return m_inited; }
    engine::Texture* PenTexture() const;

    void Init();
    // One pen stamp. Null arguments take the main camera, the pen texture, the pen material and
    // the paint layer; penScale <= 0 counts as 1.
    void ClickDraw(const engine::Vector3& screenPosOrUV, engine::Camera* camera = nullptr, engine::Texture* pen = nullptr,
                   float penScale = 1, engine::Material* drawMat = nullptr, engine::RenderTexture* rt = nullptr,
                   bool posIsInRectangle = false);
    // Extends the drag stroke to a new position (into `rt`, the paint layer by default).
    void Drawing(const engine::Vector3& screenPosOrUV, engine::Camera* camera = nullptr, engine::RenderTexture* rt = nullptr,
                 bool drawOutside = false, bool posIsInRectangle = false);
    void EndDraw() { m_isDrawing = false; }
    void ClearCanvas(engine::RenderTexture* rt = nullptr);
    void ResetCanvas(engine::RenderTexture* rt = nullptr);
    void ShowTexture(engine::Texture* texture);
    void ShowScribbleComplete();
    void DrawRT2OtherRT(engine::RenderTexture* rt, engine::RenderTexture* otherRt, engine::Material* drawMat = nullptr);
    // Position (screen, or local to the rectangle) to texture coordinates; false when a ray
    // over mesh colliders misses or hits a foreign collider.
    bool SpriteHitPoint2UV(const engine::Vector3& hitPointOrUV, engine::Vector2& uv, engine::Camera* camera = nullptr,
                           bool posIsInRectangle = false);
    static bool Intersect(const engine::Rect& a, const engine::Rect& b);

    // What the node shows: the paint layer itself, or, when the canvas material reveals a source
    // picture ("_SourceTex" in Scribble mode), masks ("_MaskTex") or fades ("_Alpha" below 1),
    // a display texture composed from the layer through the canvas material.
    engine::RenderTexture* DisplayTexture() const;
    // Brings the display texture up to date with what changed since (done every late tick).
    void UpdateDisplay();

    // Draws `tex` as the pixel rectangle centred on `centre` of size `size` into `target`,
    // through `mat` (see docs/painting.md for the shading of each property).
    static engine::PixelRect DrawThrough(engine::RenderTexture& target, const engine::Texture* tex, engine::Vector2 centre,
                                         engine::Vector2 size, const engine::Material* mat, PaintStamp* cache = nullptr);

    // A row of stamps of `size` from `from` toward `to`, every `spacing` pixels below the
    // segment's length (one stamp when the spacing is not positive); stamps that miss the
    // texture are skipped unless drawOutside. Adds the pixels blended to `blended`.
    static engine::PixelRect StampRow(engine::RenderTexture& target, const engine::Texture* pen, const engine::Material* mat,
                                      engine::Vector2 from, engine::Vector2 to, engine::Vector2 size, float spacing,
                                      bool drawOutside, PaintStamp* cache, int64_t* blended = nullptr);

    static void Reflect(engine::TypeBuilder<Painter>& t);

protected:
    void OnStart() override;
    void OnLateTick() override;
    void OnDestroy() override;

    engine::RenderTexture* MakeRenderTexture();
    void ApplyEraseSettings();
    // Shows `shown` on the node's raw image (UI painters) or sprite renderer, replacing only
    // what the painter showed before (or nothing).
    void ShowOnNode(engine::Texture* shown);
    // Notes a change of `rt` for the display (only the paint layer's changes matter).
    void NoteChange(const engine::RenderTexture* rt, const engine::PixelRect& r);
    void NoteAll(const engine::RenderTexture* rt);
    bool ShowsThroughCanvas() const;
    void ComposeDisplay(const engine::PixelRect& r);
    void DrawSegment(engine::RenderTexture& target, engine::Vector2 from, engine::Vector2 to, bool drawOutside);

    std::vector<std::shared_ptr<engine::RenderTexture>> ownTextures_;
    std::shared_ptr<engine::Sprite> display_;
    PaintStamp stampCache_;
    // The composed display and what it was composed from; a different source, layer, mask,
    // colour or mode composes it whole again.
    std::shared_ptr<engine::RenderTexture> composed_;
    engine::Texture* shown_ = nullptr;
    engine::PixelRect pendingDisplay_;
    struct DisplayKey {
        const engine::Texture* layer = nullptr;
        const engine::Texture* source = nullptr;
        const engine::Texture* mask = nullptr;
        engine::Color colour;
        float alpha = 1;
        bool reveal = false;
        bool operator==(const DisplayKey&) const = default;
    } displayKey_;
    bool displayValid_ = false;
    // The layer is one colour since it was last cleared whole (nothing painted since).
    bool layerUniform_ = false;
    engine::Color layerFill_;
    void NoteFill(const engine::RenderTexture* rt, const engine::Color& c);
};

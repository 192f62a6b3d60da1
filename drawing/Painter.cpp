/*
 * Paints into the layer m_rt and reports the changed rectangles. Init binds layers and source
 * picture to the materials according to paintType. ClickDraw and Drawing turn a pointer position
 * into texture coordinates with SpriteHitPoint2UV and then into pixels counted from the top; a
 * click places one picture through DrawThrough, a drag goes through DrawSegment as a row of stamps
 * or a round-capped stroke. Drawing needs Init first and joins its points through m_isDrawing and
 * m_prevMousePosition. The pen's prepared stamp is kept in stampCache_ between calls.
 */
#include "drawing/Painter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/collision3d/MeshCollider.h"
#include "engine/physics/collision3d/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

using engine::Color;
using engine::Material;
using engine::PixelRect;
using engine::RenderTexture;
using engine::Texture;
using engine::Vector2;
using engine::Vector3;

namespace {

// The fallback covers both a missing material and one that does not declare the property.
float PainterMatFloat(const Material* m, const char* name, float fallback) {
    return m && m->HasProperty(name) ? m->GetFloat(name) : fallback;
}

// Draws `tex` (its alpha the coverage) through a canvas material: the source picture shows
// where the drawn texture is opaque, blended with the material's factors.
PixelRect PainterCanvasComposite(RenderTexture& target, const Texture* tex, const Texture* source, PixelRect dst,
                                 const Material* mat) {
    // `mat` must not be null; DrawThrough comes here only after finding a "_SourceTex" on it.
    PixelRect r = dst.Intersect({0, 0, target.Width(), target.Height()});
    if (r.Empty()) return {};
    const float alphaScale = PainterMatFloat(mat, "_Alpha", 1);
    const Texture* mask = mat->GetTexture("_MaskTex");
    const engine::BlendState blend = mat->GetBlend();
    engine::Bitmap& bm = target.EditPixels();
    for (int y = r.y; y < r.y + r.h; ++y) {
        uint8_t* row = bm.Row(y);
        // Measured from the unclipped rectangle, so a picture hanging over the edge is cut and not
        // squeezed: with dst.y = -4 and dst.h = 16, row 0 samples v = 1 - 4.5 / 16 = 0.72.
        const float v = 1.f - (y - dst.y + 0.5f) / dst.h;
        for (int x = r.x; x < r.x + r.w; ++x) {
            const float u = (x - dst.x + 0.5f) / dst.w;
            // Without a drawn texture the whole rectangle counts as covered.
            const float m = tex ? tex->GetPixelBilinear(u, v).a : 1.f;
            if (m <= 0) continue;
            // A canvas's "_Color" is what shows where nothing is painted, not a tint.
            Color s = source ? source->GetPixelBilinear(u, v) : Color::White();
            s.a *= alphaScale;
            if (mask) s.a *= mask->GetPixelBilinear(u, v).a;
            uint8_t* p = row + static_cast<size_t>(x) * 4;
            // BlendPixel overwrites the pixel, so the old value is saved for the coverage step.
            uint8_t before[4] = {p[0], p[1], p[2], p[3]};
            PaintBlend::BlendPixel(p, s, blend);
            // Coverage fades between the old pixel and the finished blend, so soft edges also work
            // with factors that replace the target. A coverage of 0.5 is passed as 128.
            if (m < 1) PaintBlend::CoverageMix(p, before, p, static_cast<int>(std::lround(m * 255)));
        }
    }
    target.MarkDirty(r);
    return r;
}

}  // namespace

// Works before Init too, which binds the stored texture again. A material that holds a
// "_SourceTex" is drawn by DrawThrough as a canvas composite instead of a tinted pen.
void Painter::SetSourceTex(Texture* t) {
    m_sourceTex = t;
    if (canvasMat) canvasMat->SetTexture("_SourceTex", t);
    if (canvasMat2) canvasMat2->SetTexture("_SourceTex", t);
}

void Painter::SetRenderTexture(RenderTexture* rt) {
    m_rt = rt;
    if (canvasMat) canvasMat->SetTexture("_RenderTex", rt);
}

void Painter::SetRenderTexture2(RenderTexture* rt) {
    m_rt2 = rt;
    if (canvasMat2) canvasMat2->SetTexture("_RenderTex", rt);
}

Texture* Painter::PenTexture() const { return penMat ? penMat->GetMainTexture() : nullptr; }

// Before Init only the flag is stored; Init applies it for each paint type except ScribbleOverlay.
// Setting the same value again leaves the material untouched.
void Painter::SetIsErase(bool erase) {
    if (erase == m_isEraser) return;
    m_isEraser = erase;
    if (!m_inited) return;
    ApplyEraseSettings();
}

// Reads paintType as well as the eraser flag, and overwrites the blend settings the pen material
// had.
void Painter::ApplyEraseSettings() {
    Material* pen = penMat.Get();
    if (!pen) return;
    // At 0 only pixels of zero alpha are discarded, so the soft rim of a pen still counts.
    pen->SetFloat("_Cutoff", 0);
    const bool line = paintType == PaintType::DrawLine || paintType == PaintType::DrawColorfulLine;
    if (m_isEraser) {
        pen->SetInt("_BlendSrc", 0);
        pen->SetInt("_BlendDst", 10);
        // A factor of 0 turns the tint alpha into 1 whatever the pen colour's alpha is, so a
        // translucent colour does not weaken the eraser.
        if (line) pen->SetFloat("_FactorA", 0);
    } else {
        pen->SetInt("_BlendSrc", 5);
        if (line) {
            pen->SetInt("_BlendDst", 10);
            pen->SetFloat("_FactorA", 1);
        } else if (paintType == PaintType::None) {
            pen->SetInt("_BlendDst", 5);
        } else {
            pen->SetInt("_BlendDst", 1);
        }
    }
}

RenderTexture* Painter::MakeRenderTexture() {
    // Keeps the side within what a bitmap allows, so a zero or negative setting still yields a
    // one-pixel layer.
    const int w = std::clamp(m_renderTexWidth, 1, engine::Bitmap::kMaxSide);
    const int h = std::clamp(m_renderTexHeight, 1, engine::Bitmap::kMaxSide);
    auto rt = std::make_shared<RenderTexture>(w, h);
    // Mip levels are asked for through the filter mode; the render devices sample one level.
    rt->filterMode = m_renderTexMipmap ? engine::FilterMode::Trilinear : engine::FilterMode::Bilinear;
    // The painter owns the layer through this list; the returned pointer is plain and does not
    // keep it alive.
    ownTextures_.push_back(rt);
    return rt.get();
}

void Painter::OnStart() {
    if (!isAutoInit) return;
    // Forces a full Init even if the flag was already set before the start.
    m_inited = false;
    Init();
}

void Painter::OnDestroy() {
    display_.reset();
    composed_.reset();
    shown_ = nullptr;
    ownTextures_.clear();
}

void Painter::Init() {
    if (m_inited) return;
    // Returns with m_inited still false, so Init can be called again once both materials are set.
    if (!penMat || !canvasMat) {
        engine::Log::Error("Pen And CanvasMat is Null.");
        return;
    }
    m_inited = true;
    // Kept for ResetCanvas and ShowScribbleComplete, which fill the layer with this colour at
    // their own alpha.
    if (canvasMat->HasProperty("_Color")) m_canvasColor = canvasMat->GetColor("_Color");
    if (paintType == PaintType::ScribbleOverlay) {
        if (!canvasMat2) {
            engine::Log::Error("canvasMat2 is Null.");
            return;
        }
        // A layer assigned before Init is kept; a new one is made only when there is none.
        if (!m_rt) m_rt = MakeRenderTexture();
        canvasMat->SetMainTexture(m_rt.Get());
        if (!m_rt2) {
            m_rt2 = MakeRenderTexture();
            // Only a layer made here is cleared; one supplied from outside keeps its content.
            m_rt2->Clear(Color(0, 0, 0, 0));
        }
        canvasMat2->SetTexture("_SourceTex", m_sourceTex.Get());
        canvasMat2->SetTexture("_RenderTex", m_rt2.Get());
        penMat->SetInt("_BlendSrc", 5);
        penMat->SetInt("_BlendDst", 10);
        canvasMat2->SetInt("_BlendSrc", 1);
        canvasMat2->SetInt("_BlendDst", 0);
    } else {
        if (!m_rt) m_rt = MakeRenderTexture();
        // Scribble gives the canvas material both the source picture and the layer; the remaining
        // types show the layer as the material's main texture.
        if (paintType == PaintType::Scribble) {
            canvasMat->SetTexture("_SourceTex", m_sourceTex.Get());
            canvasMat->SetTexture("_RenderTex", m_rt.Get());
        } else {
            canvasMat->SetMainTexture(m_rt.Get());
        }
        ApplyEraseSettings();
    }
    shown_ = nullptr;
    ShowOnNode(m_rt.Get());
    UpdateDisplay();
    // Comes last because both branches write into m_rt, which has to exist by now.
    if (isShowSource)
        ShowTexture(m_sourceTex.Get());
    else
        ResetCanvas(m_rt.Get());
}


bool Painter::Intersect(const engine::Rect& a, const engine::Rect& b) {
    return a.xMax() > b.xMin() && a.xMin() < b.xMax() && a.yMin() < b.yMax() && a.yMax() > b.yMin();
}

// Finds the texture coordinate under `pos` in one of three ways: a ray against the mesh colliders,
// a conversion from screen to local space, or `pos` taken as local already when posIsInRectangle
// is set. The last two may return values outside 0..1; ClickDraw tests for that itself.
bool Painter::SpriteHitPoint2UV(const Vector3& pos, Vector2& uv, engine::Camera* camera, bool posIsInRectangle) {
    if (!m_colliders.empty()) {
        engine::Camera* cam = camera ? camera : engine::Camera::Main();
        if (!cam) return false;
        engine::Ray ray = cam->ScreenPointToRay(pos);
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(ray.origin, ray.direction, hit)) {
            // A ray that hits nothing ends the running stroke, so the next hit starts a new one
            // instead of drawing a line across the gap.
            m_isDrawing = false;
            return false;
        }
        bool ours = false;
        // The ray must land on one of the listed colliders; a hit on any other object gives no
        // coordinate.
        for (auto& c : m_colliders) ours |= c.Get() && static_cast<engine::Collider*>(c.Get()) == hit.collider;
        if (!ours) return false;
        uv = hit.textureCoord;
        return true;
    }
    const float W = static_cast<float>(m_renderTexWidth), H = static_cast<float>(m_renderTexHeight);
    Vector3 local = pos;
    auto* rect = dynamic_cast<engine::RectTransform*>(GetNode()->GetTransform());
    if (!posIsInRectangle) {
        if (m_isUiCanvas && rect) {
            // Overlay canvases stand in screen space: no camera is involved.
            engine::Canvas* canvas = GetNode()->GetComponentInParent<engine::Canvas>();
            const engine::Camera* cam = canvas && canvas->DrawsAsOverlay() ? nullptr : camera;
            Vector2 l;
            if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, Vector2(pos.x, pos.y), cam, l)) return false;
            local = Vector3(l.x, l.y, 0);
        } else {
            engine::Camera* cam = camera ? camera : engine::Camera::Main();
            if (!cam) return false;
            local = GetNode()->GetTransform()->InverseTransformPoint(cam->ScreenToWorldPoint(pos));
        }
    }
    if (m_isUiCanvas) {
        const Vector2 pivot = rect ? rect->GetPivot() : Vector2(0.5f, 0.5f);
        // Takes one local unit as one layer pixel and moves the origin from the pivot to the
        // corner. With W = 200, pivot 0.5 and local.x = 50 this gives 150 / 200 = 0.75.
        uv = Vector2((local.x + pivot.x * W) / W, (local.y + pivot.y * H) / H);
    } else {
        // Outside the UI a local unit counts as 100 pixels and the origin is the centre: with W =
        // 200, local.x = 0.5 gives (50 + 100) / 200 = 0.75.
        uv = Vector2((100 * local.x + W / 2) / W, (100 * local.y + H / 2) / H);
    }
    // Rejects the infinities and NaN that a layer size of zero produces in the divisions above.
    return std::isfinite(uv.x) && std::isfinite(uv.y);
}

namespace {

// The stamp of `tex` at w x h through a pen-like material (no "_SourceTex"), from the cache
// when it was built from the same inputs.
const PaintStamp& PainterPrepareStamp(const Texture* tex, int w, int h, const Material* mat, PaintStamp& stamp) {
    Color tint = mat ? mat->GetMainColor() : Color::White();
    // Blends the tint alpha toward 1 as the factor falls: an alpha of 0.4 stays 0.4 at factor 1,
    // becomes 0.7 at 0.5 and 1 at 0.
    if (mat && mat->HasProperty("_FactorA")) tint.a = 1 + (tint.a - 1) * mat->GetFloat("_FactorA");
    const float alphaScale = PainterMatFloat(mat, "_Alpha", 1);
    const float cutoff = PainterMatFloat(mat, "_Cutoff", 0);
    const engine::BlendState blend = mat ? mat->GetBlend() : engine::BlendState::Alpha();
    const Texture* mask = mat ? mat->GetTexture("_MaskTex") : nullptr;
    if (!PaintBlend::StampMatches(stamp, tex, mask, w, h, tint, alphaScale, cutoff, blend))
        PaintBlend::BuildStamp(stamp, tex, mask, w, h, tint, alphaScale, cutoff, blend);
    // Refers to the caller's own stamp, so the next call with the same cache may rewrite it.
    return stamp;
}

// Top-left pixel of a w-wide run centred on c.
int PainterSnap(float c, int w) { return static_cast<int>(std::floor(c - w * 0.5f + 0.5f)); }

}  // namespace

// Draws `tex` centred on a pixel position and returns the clipped rectangle it touched. Reporting
// that rectangle through NoteChange is left to the caller.
PixelRect Painter::DrawThrough(RenderTexture& target, const Texture* tex, Vector2 centre, Vector2 size, const Material* mat,
                               PaintStamp* cache) {
    // However small the brush gets, at least one pixel is drawn.
    const int w = std::max(1, static_cast<int>(std::lround(size.x)));
    const int h = std::max(1, static_cast<int>(std::lround(size.y)));
    // Tested before the snap because converting a non-finite float to int is undefined; sizes
    // above the bitmap limit are refused, not reduced.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || w > engine::Bitmap::kMaxSide || h > engine::Bitmap::kMaxSide) return {};
    // A centre of 10 gives a 4-wide picture the pixels 8 to 11 and a 5-wide one 8 to 12.
    const int x = PainterSnap(centre.x, w), y = PainterSnap(centre.y, h);
    // Has to come before the target is read, since blending mixes with the pixels already there.
    target.SyncFromDevice();
    if (mat && mat->GetTexture("_SourceTex")) return PainterCanvasComposite(target, tex, mat->GetTexture("_SourceTex"), {x, y, w, h}, mat);
    // A texture drawn into itself is read from a copy of its pixels.
    std::shared_ptr<Texture> copy;
    if (tex == &target) {
        copy = std::make_shared<Texture>(target.Pixels());
        tex = copy.get();
        // The copy lives only for this call. A cached stamp keyed by its address could later match
        // an unrelated texture placed at the same address.
        cache = nullptr;
    }
    PaintStamp local;
    const PaintStamp& stamp = PainterPrepareStamp(tex, w, h, mat, cache ? *cache : local);
    PixelRect r = PaintBlend::Stamp(target.EditPixels(), stamp, x, y);
    target.MarkDirty(r);
    return r;
}

// Places a single picture of the pen. Null arguments fall back to the main camera, the pen
// material with its texture, and m_rt, so a layer is required but Init is not.
void Painter::ClickDraw(const Vector3& screenPosOrUV, engine::Camera* camera, Texture* pen, float penScale, Material* drawMat,
                        RenderTexture* rt, bool posIsInRectangle) {
    if (!camera && !posIsInRectangle) camera = engine::Camera::Main();
    if (!pen) pen = PenTexture();
    if (!drawMat) drawMat = penMat.Get();
    if (!rt) rt = m_rt.Get();
    if (!rt) return;
    // The negated test also catches NaN.
    if (!(penScale > 0)) penScale = 1;
    Vector2 uv;
    if (!SpriteHitPoint2UV(screenPosOrUV, uv, camera, posIsInRectangle)) return;
    // Inside the unit texture square m_uv, its far edges excluded.
    if (!(uv.x >= m_uv.xMin() && uv.x < m_uv.xMax() && uv.y >= m_uv.yMin() && uv.y < m_uv.yMax())) return;
    // Set before drawing because the stamp takes its tint from the material and not from
    // m_penColor.
    if (penMat) penMat->SetMainColor(m_penColor);
    // Texture v grows upwards while rows count from the top: v = 0.25 on a layer 400 high is row
    // 300.
    const Vector2 px(uv.x * rt->Width(), rt->Height() - uv.y * rt->Height());
    const float pw = pen ? static_cast<float>(pen->Width()) : 1.f, ph = pen ? static_cast<float>(pen->Height()) : 1.f;
    // The cache serves the pen material only, so a click with another material does not push out
    // the stamp that drags reuse.
    NoteChange(rt, DrawThrough(*rt, pen, px, Vector2(pw * penScale, ph * penScale), drawMat,
                               drawMat == penMat.Get() ? &stampCache_ : nullptr));
}

void Painter::Drawing(const Vector3& screenPosOrUV, engine::Camera* camera, RenderTexture* rt, bool drawOutside,
                      bool posIsInRectangle) {
    if (!m_inited) return;
    if (!camera && !posIsInRectangle) camera = engine::Camera::Main();
    if (!camera && !posIsInRectangle && m_colliders.empty() && !m_isUiCanvas) return;
    if (!rt) rt = m_rt.Get();
    if (!rt) return;
    Vector2 uv;
    if (!SpriteHitPoint2UV(screenPosOrUV, uv, camera, posIsInRectangle)) return;
    const float W = static_cast<float>(m_renderTexWidth), H = static_cast<float>(m_renderTexHeight);
    const Vector2 cur(uv.x * W, H - uv.y * H);
    // The first point of a stroke joins to itself. A row of stamps paints nothing for this zero
    // length, while a vector stroke leaves a round dot.
    if (!m_isDrawing) {
        m_prevMousePosition = cur;
        m_isDrawing = true;
    }
    if (paintType == PaintType::DrawColorfulLine && !paintColorful.empty()) {
        // The list can be changed from outside between calls, so the index is checked before use.
        if (m_colorfulIndex < 0 || m_colorfulIndex >= static_cast<int>(paintColorful.size())) m_colorfulIndex = 0;
        const float t = engine::Time::deltaTime() * colorChangeRate;
        const Color& goal = paintColorful[static_cast<size_t>(m_colorfulIndex)];
        // Moves part of the remaining way to the goal. With a frame of 0.02 s and a rate of 5, t
        // is 0.1: each call covers a tenth of the distance left, and after about ten calls the
        // next colour becomes the goal.
        m_penColor = m_penColor + (goal - m_penColor) * std::clamp(t, 0.f, 1.f);
        m_colorfulTime += t;
        if (m_colorfulTime > 1) {
            m_colorfulTime = 0;
            m_colorfulIndex = (m_colorfulIndex + 1) % static_cast<int>(paintColorful.size());
        }
    }
    // The line types take their colour from m_penColor; for the others the material keeps the
    // colour it has.
    if ((paintType == PaintType::DrawLine || paintType == PaintType::DrawColorfulLine) && penMat) penMat->SetMainColor(m_penColor);
    DrawSegment(*rt, m_prevMousePosition, cur, drawOutside);
    // Updated only after the segment is drawn, so the next call continues from this point.
    m_prevMousePosition = cur;
}

void Painter::DrawSegment(RenderTexture& target, Vector2 from, Vector2 to, bool drawOutside) {
    Texture* pen = PenTexture();
    const engine::Rect texRect(0, 0, static_cast<float>(target.Width()), static_cast<float>(target.Height()));
    if (!useVectorGraphic) {
        // Spacing follows the smaller side: a 64 x 32 pen at scale 0.5 stamps 32 x 16 pixels, and
        // a drawLerpDamp of 0.25 sets the stamps 4 pixels apart.
        const float w = brushScale * (pen ? pen->Width() : 1), h = brushScale * (pen ? pen->Height() : 1);
        NoteChange(&target, StampRow(target, pen, penMat.Get(), from, to, Vector2(w, h), std::min(w, h) * drawLerpDamp,
                                     drawOutside, &stampCache_));
        return;
    }
    // Half the scaled pen width, so a stroke is as wide as the pen's stamps; without a pen,
    // brushScale itself is the radius.
    const float r = pen ? brushScale * pen->Width() * 0.5f : brushScale;
    if (!drawOutside && !Intersect(engine::Rect(to.x - r, to.y - r, r, r), texRect)) return;
    Color c = m_penColor;
    if (penMat && !(paintType == PaintType::DrawLine || paintType == PaintType::DrawColorfulLine)) c = penMat->GetMainColor();
    // A stroke has one uniform colour, so the pen texture contributes just its centre sample.
    if (pen) c = c * pen->GetPixelBilinear(0.5f, 0.5f);
    // The same alpha rule as in PainterPrepareStamp, so both ways of drawing respond alike to the
    // material.
    if (penMat && penMat->HasProperty("_FactorA")) c.a = 1 + (c.a - 1) * penMat->GetFloat("_FactorA");
    c.a *= PainterMatFloat(penMat.Get(), "_Alpha", 1);
    if (c.a <= PainterMatFloat(penMat.Get(), "_Cutoff", 0) && penMat && penMat->HasProperty("_Cutoff")) return;
    target.SyncFromDevice();
    const engine::BlendState blend = penMat ? penMat->GetBlend() : engine::BlendState::Alpha();
    const PixelRect touched = PaintBlend::Capsule(target.EditPixels(), from, to, r, c, blend);
    target.MarkDirty(touched);
    NoteChange(&target, touched);
}

PixelRect Painter::StampRow(RenderTexture& target, const Texture* pen, const Material* mat, Vector2 from, Vector2 to, Vector2 size,
                            float spacing, bool drawOutside, PaintStamp* cache, int64_t* blended) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Also leaves on a NaN length; past this point the division by d is valid.
    if (!(d > 0)) return {};
    const int w = std::max(1, static_cast<int>(std::lround(size.x)));
    const int h = std::max(1, static_cast<int>(std::lround(size.y)));
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || w > engine::Bitmap::kMaxSide || h > engine::Bitmap::kMaxSide) return {};
    const engine::Rect texRect(0, 0, static_cast<float>(target.Width()), static_cast<float>(target.Height()));
    const bool canvas = mat && mat->GetTexture("_SourceTex");
    PaintStamp local;
    const PaintStamp* stamp = nullptr;
    // Prepared once for the whole row. Canvas materials and a target drawn into itself have no
    // such stamp and go through DrawThrough at each step.
    if (!canvas && pen != &target) stamp = &PainterPrepareStamp(pen, w, h, mat, cache ? *cache : local);
    target.SyncFromDevice();
    // A spacing of 0 (a slider at 0, a missing pen) paints one stamp instead of looping.
    const bool single = !(spacing > 0) || !std::isfinite(spacing);
    PixelRect touched;
    // The start is stamped and the end is not, because the next segment begins there: a length of
    // 10 with spacing 4 stamps at 0, 4 and 8. This way a translucent pen does not hit the joint
    // twice.
    for (float at = 0; at < d; at += spacing) {
        const Vector2 c(from.x + dx * at / d, from.y + dy * at / d);
        if (drawOutside || Intersect(engine::Rect(c.x - size.x / 2, c.y - size.y / 2, size.x, size.y), texRect)) {
            PixelRect r = stamp ? PaintBlend::Stamp(target.EditPixels(), *stamp, PainterSnap(c.x, w), PainterSnap(c.y, h))
                                : DrawThrough(target, pen, c, size, mat, cache);
            // Adds the area of each stamp, so overlapping pixels count several times, whereas
            // `touched` is the rectangle around them all.
            if (blended) *blended += r.Area();
            touched = touched.Union(r);
        }
        if (single) break;
    }
    target.MarkDirty(touched);
    return touched;
}

// Empties to transparent black whatever the paint type; ResetCanvas instead restores the colour a
// fresh layer starts with.
void Painter::ClearCanvas(RenderTexture* rt) {
    if (!rt) rt = m_rt.Get();
    if (!rt) return;
    rt->Clear(Color(0, 0, 0, 0));
    NoteFill(rt, Color(0, 0, 0, 0));
}

void Painter::ResetCanvas(RenderTexture* rt) {
    if (!rt) rt = m_rt.Get();
    if (!rt) return;
    // The eraser starts from an opaque canvas colour, since there must be something to rub away.
    // The line types start fully clear, the others from the canvas colour at alpha 0.
    Color c = m_canvasColor;
    if (m_isEraser)
        c.a = 1;
    else if (paintType == PaintType::DrawLine || paintType == PaintType::DrawColorfulLine)
        c = Color(0, 0, 0, 0);
    else
        c.a = 0;
    rt->Clear(c);
    NoteFill(rt, c);
}

// Overwrites the layer with the picture, without the pen or its blend factors; does nothing when
// either is missing.
void Painter::ShowTexture(Texture* texture) {
    if (!texture || !m_rt) return;
    m_rt->CopyFrom(*texture);
    NoteAll(m_rt.Get());
}

// Jumps to the finished state: with the eraser the layer becomes fully transparent, otherwise it
// takes the source picture. The line types have no such state and return at once.
void Painter::ShowScribbleComplete() {
    if (paintType != PaintType::Scribble && paintType != PaintType::ScribbleOverlay && paintType != PaintType::None) return;
    if (!m_rt) return;
    if (m_isEraser) {
        Color c = m_canvasColor;
        c.a = 0;
        m_rt->Clear(c);
        NoteFill(m_rt.Get(), c);
    } else if (m_sourceTex) {
        ShowTexture(m_sourceTex.Get());
    }
}

void Painter::DrawRT2OtherRT(RenderTexture* rt, RenderTexture* otherRt, Material* drawMat) {
    if (!rt || !otherRt) return;
    if (!drawMat) drawMat = penMat.Get();
    const float w = static_cast<float>(rt->Width()), h = static_cast<float>(rt->Height());
    // The whole of rt as one rectangle of its own pixel space, scaled onto the other texture.
    const float sx = otherRt->Width() / w, sy = otherRt->Height() / h;
    // For a 200 x 100 layer drawn onto a 400 x 400 one this gives centre (200, 200) and size 400 x
    // 400, so the target is covered exactly. No cache is passed, which leaves the pen's stamp in
    // place.
    NoteChange(otherRt, DrawThrough(*otherRt, rt, Vector2(w * sx / 2, h * sy / 2), Vector2(w * sx, h * sy), drawMat));
}

// The texture properties use the setters, which also rebind the materials. Setting penColor
// changes only the field; it reaches the pen material with the next click or line drag.
void Painter::Reflect(engine::TypeBuilder<Painter>& t) {
    t.Base<engine::Component>()
        .Field("paintType", &Painter::paintType, "Scribble 0, ScribbleOverlay 1, DrawLine 2, DrawColorfulLine 3, None 100")
        .Field("useVectorGraphic", &Painter::useVectorGraphic, "drags draw round-capped strokes instead of rows of stamps")
        .Field("m_renderTexMipmap", &Painter::m_renderTexMipmap)
        .Field("m_sourceTex", &Painter::m_sourceTex, "source picture")
        .Field("m_renderTexWidth", &Painter::m_renderTexWidth)
        .Field("m_renderTexHeight", &Painter::m_renderTexHeight)
        .Field("m_penColor", &Painter::m_penColor)
        .Field("brushScale", &Painter::brushScale)
        .Field("drawLerpDamp", &Painter::drawLerpDamp, "stamp spacing as a share of the smaller pen side")
        .Field("m_isEraser", &Painter::m_isEraser)
        .Field("m_isUiCanvas", &Painter::m_isUiCanvas, "a UI rectangle showing the layer in its raw image")
        .Field("paintColorful", &Painter::paintColorful, "colour cycle of DrawColorfulLine")
        .Field("colorChangeRate", &Painter::colorChangeRate)
        .Field("isAutoInit", &Painter::isAutoInit)
        .Field("isShowSource", &Painter::isShowSource)
        .Field("penMat", &Painter::penMat)
        .Field("canvasMat", &Painter::canvasMat)
        .Field("canvasMat2", &Painter::canvasMat2)
        .Field("m_rt", &Painter::m_rt, "", false)
        .Field("m_rt2", &Painter::m_rt2, "", false)
        .Field("m_inited", &Painter::m_inited, "", false)
        .Field("m_colorfulIndex", &Painter::m_colorfulIndex, "", false)
        .Field("m_prevMousePosition", &Painter::m_prevMousePosition, "", false)
        .Field("m_colorfulTime", &Painter::m_colorfulTime, "", false)
        .Field("m_isDrawing", &Painter::m_isDrawing, "", false)
        .Field("m_uv", &Painter::m_uv, "", false)
        .Field("m_canvasColor", &Painter::m_canvasColor, "", false)
        .Field("m_colliders", &Painter::m_colliders, "mesh colliders for painting on 3D models")
        .Property("sourceTex", &Painter::GetSourceTex, &Painter::SetSourceTex)
        .Property("renderTexture", &Painter::GetRenderTexture, &Painter::SetRenderTexture)
        .Property("renderTexture2", &Painter::GetRenderTexture2, &Painter::SetRenderTexture2)
        .Property("penColor", [](Painter* p) { return p->m_penColor; }, [](Painter* p, Color c) { p->m_penColor = c; })
        .Property("renderTexWidth", [](Painter* p) { return p->m_renderTexWidth; })
        .Property("renderTexHeight", [](Painter* p) { return p->m_renderTexHeight; })
        .Property("isInited", &Painter::IsInited)
        .Property("isErase", &Painter::GetIsErase, &Painter::SetIsErase)
        .Method("Init", &Painter::Init)
        .Method("ClickDraw", [](Painter* p, Vector3 pos, engine::Camera* cam, Texture* pen, float scale, Material* mat, RenderTexture* rt,
                                bool inRect) { p->ClickDraw(pos, cam, pen, scale, mat, rt, inRect); },
                engine::Optional{6})
        .Method("Drawing", [](Painter* p, Vector3 pos, engine::Camera* cam, RenderTexture* rt, bool outside, bool inRect) {
            p->Drawing(pos, cam, rt, outside, inRect);
        }, engine::Optional{4})
        .Method("EndDraw", &Painter::EndDraw)
        .Method("ClearCanvas", [](Painter* p, RenderTexture* rt) { p->ClearCanvas(rt); }, engine::Optional{1})
        .Method("ResetCanvas", [](Painter* p, RenderTexture* rt) { p->ResetCanvas(rt); }, engine::Optional{1})
        .Method("ShowTexture", &Painter::ShowTexture)
        .Method("ShowScribbleComplete", &Painter::ShowScribbleComplete)
        .Method("DrawRT2OtherRT", [](Painter* p, RenderTexture* a, RenderTexture* b, Material* m) { p->DrawRT2OtherRT(a, b, m); },
                engine::Optional{1})
        .Method("SpriteHitPoint2UV", [](Painter* p, Vector3 pos, bool inRect) {
            // Script receives the coordinate as the return value, so a failed lookup is signalled
            // by (-1, -1).
            Vector2 uv;
            return p->SpriteHitPoint2UV(pos, uv, nullptr, inRect) ? uv : Vector2(-1, -1);
        }, engine::Optional{1})
        .StaticMethod("Intersect", &Painter::Intersect);
}

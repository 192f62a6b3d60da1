// What a painter's node shows. The paint layer is shown as it stands unless the canvas material
// asks for more than a plain texture: in Scribble mode its "_SourceTex" is revealed where the
// layer is painted (the layer's alpha is the coverage, "_Color" shows where it is not), and on
// any canvas "_MaskTex" limits the shown layer to the mask's alpha and "_Alpha" fades it. Such a
// canvas is shown through a display texture of the layer's size, composed again only over the
// rectangle that painting changed since the last frame.
#include <algorithm>
#include <cmath>

#include "drawing/PaintBlend.h"
#include "drawing/Painter.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RawImage.h"

using engine::Color;
using engine::PixelRect;
using engine::RenderTexture;
using engine::Texture;

namespace {

Color PainterDisplayUnpack(uint32_t p) {
    return Color(((p >> 24) & 0xFF) / 255.f, ((p >> 16) & 0xFF) / 255.f, ((p >> 8) & 0xFF) / 255.f, (p & 0xFF) / 255.f);
}

// A colour of `tex` at pixel (x, y) of a w x h display (rows from the top): the texel itself when
// the sizes match, else a bilinear sample at the pixel's centre.
Color PainterDisplaySample(const Texture& tex, int x, int y, int w, int h) {
    if (tex.Width() == w && tex.Height() == h) return PainterDisplayUnpack(tex.Pixels().At(x, y));
    return tex.GetPixelBilinear((x + 0.5f) / w, 1.f - (y + 0.5f) / h);
}

}  // namespace

void Painter::NoteChange(const RenderTexture* rt, const PixelRect& r) {
    if (!rt || rt != m_rt.Get()) return;
    pendingDisplay_ = pendingDisplay_.Union(r);
    layerUniform_ = false;
}

void Painter::NoteFill(const RenderTexture* rt, const Color& c) {
    NoteAll(rt);
    if (rt && rt == m_rt.Get()) {
        layerUniform_ = true;
        layerFill_ = c;
    }
}

void Painter::NoteAll(const RenderTexture* rt) {
    if (rt) NoteChange(rt, {0, 0, rt->Width(), rt->Height()});
}

bool Painter::ShowsThroughCanvas() const {
    const engine::Material* c = canvasMat.Get();
    if (!c || !m_rt) return false;
    if (paintType == PaintType::Scribble && c->GetTexture("_SourceTex")) return true;
    if (c->GetTexture("_MaskTex")) return true;
    return c->HasProperty("_Alpha") && c->GetFloat("_Alpha") < 1;
}

RenderTexture* Painter::DisplayTexture() const {
    return ShowsThroughCanvas() && composed_ ? composed_.get() : m_rt.Get();
}

void Painter::OnLateTick() {
    if (m_inited) UpdateDisplay();
}

void Painter::UpdateDisplay() {
    RenderTexture* layer = m_rt.Get();
    if (!layer) return;
    if (!ShowsThroughCanvas()) {
        displayValid_ = false;
        pendingDisplay_ = {};
        ShowOnNode(layer);
        return;
    }
    const engine::Material* c = canvasMat.Get();
    DisplayKey key;
    key.layer = layer;
    key.reveal = paintType == PaintType::Scribble && c->GetTexture("_SourceTex");
    key.source = key.reveal ? c->GetTexture("_SourceTex") : nullptr;
    key.mask = c->GetTexture("_MaskTex");
    key.colour = key.reveal ? c->GetMainColor() : Color();
    key.alpha = c->HasProperty("_Alpha") ? c->GetFloat("_Alpha") : 1.f;
    if (!composed_) composed_ = std::make_shared<RenderTexture>(layer->Width(), layer->Height());
    if (composed_->Width() != layer->Width() || composed_->Height() != layer->Height()) {
        composed_->Resize(layer->Width(), layer->Height());
        displayValid_ = false;
    }
    composed_->filterMode = layer->filterMode;
    if (!displayValid_ || !(key == displayKey_)) {
        displayKey_ = key;
        displayValid_ = true;
        pendingDisplay_ = {0, 0, layer->Width(), layer->Height()};
    }
    const PixelRect r = pendingDisplay_.Intersect({0, 0, layer->Width(), layer->Height()});
    pendingDisplay_ = {};
    const bool whole = r.Area() == layer->Width() * layer->Height();
    if (layerUniform_ && whole && !key.mask && (!key.reveal || layerFill_.a <= 0)) {
        // A layer cleared to one colour (the boards clear theirs every frame) shows as one fill:
        // the canvas colour where nothing is revealed, else the layer's colour.
        Color fill = key.reveal ? key.colour : layerFill_;
        fill.a = std::clamp(fill.a * key.alpha, 0.f, 1.f);
        composed_->Clear(fill);
    } else if (!r.Empty()) {
        ComposeDisplay(r);
    }
    ShowOnNode(composed_.get());
}

void Painter::ComposeDisplay(const PixelRect& r) {
    RenderTexture& out = *composed_;
    const RenderTexture& layer = *m_rt;
    const int w = layer.Width(), h = layer.Height();
    const DisplayKey& k = displayKey_;
    engine::Bitmap& bm = out.EditPixels();
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    const uint8_t canvas[4] = {byte(k.colour.r), byte(k.colour.g), byte(k.colour.b), byte(k.colour.a)};
    if (k.reveal && !k.mask && k.alpha >= 1 && k.source->Width() == w && k.source->Height() == h) {
        // The common colouring case: a picture of the layer's size, no mask, texel for texel.
        for (int y = r.y; y < r.y + r.h; ++y) {
            const uint8_t* in = layer.Pixels().Row(y) + static_cast<size_t>(r.x) * 4;
            const uint8_t* src = k.source->Pixels().Row(y) + static_cast<size_t>(r.x) * 4;
            uint8_t* o = bm.Row(y) + static_cast<size_t>(r.x) * 4;
            for (int i = 0; i < r.w; ++i, in += 4, src += 4, o += 4) PaintBlend::CoverageMix(o, canvas, src, in[3]);
        }
        out.MarkDirty(r);
        return;
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
        const uint8_t* in = layer.Pixels().Row(y);
        uint8_t* row = bm.Row(y);
        for (int x = r.x; x < r.x + r.w; ++x) {
            const uint8_t* l = in + static_cast<size_t>(x) * 4;
            uint8_t* o = row + static_cast<size_t>(x) * 4;
            if (!k.reveal && !k.mask && k.alpha >= 1) {
                for (int i = 0; i < 4; ++i) o[i] = l[i];
                continue;
            }
            if (k.reveal) {
                const Color s = PainterDisplaySample(*k.source, x, y, w, h);
                const uint8_t picture[4] = {byte(s.r), byte(s.g), byte(s.b), byte(s.a)};
                PaintBlend::CoverageMix(o, canvas, picture, l[3]);
            } else {
                for (int i = 0; i < 4; ++i) o[i] = l[i];
            }
            float a = o[3] / 255.f * k.alpha;
            if (k.mask) a *= PainterDisplaySample(*k.mask, x, y, w, h).a;
            o[3] = byte(a);
        }
    }
    out.MarkDirty(r);
}

void Painter::ShowOnNode(Texture* shown) {
    engine::Node* node = GetNode();
    if (!node || !shown) return;
    Texture* before = shown_;
    shown_ = shown;
    if (m_isUiCanvas) {
        if (auto* raw = node->GetComponent<engine::RawImage>()) {
            // Another owner may have given the raw image a texture of its own: leave it.
            if (before == nullptr || raw->GetTexture() == before) raw->SetTexture(shown);
        }
        return;
    }
    // A sprite painter shows its layer as the sprite of its renderer, centred, 100 px per unit.
    auto* sr = node->GetComponent<engine::SpriteRenderer>();
    if (!sr) return;
    if (before && sr->GetSprite() && sr->GetSprite() != display_.get()) return;
    if (display_ && display_->GetTexture() == shown && sr->GetSprite() == display_.get()) return;
    display_ = engine::Sprite::Create(shown, engine::Rect(0, 0, static_cast<float>(shown->Width()), static_cast<float>(shown->Height())));
    sr->SetSprite(display_.get());
}

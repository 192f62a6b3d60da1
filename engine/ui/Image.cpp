/*
 * Builds the mesh of a sprite image and answers hit tests against the sprite's alpha. PopulateMesh
 * takes the target area from DrawRect, then emits a nine-part grid, a cropped quad, a radial fan
 * or one plain quad, depending on the type. HitAt uses the same DrawRect, so the tested area
 * matches the drawn one. PixelsPerUnit links sprite pixels to canvas units for both borders and
 * native size.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// NaN and infinite input count as completely filled, so the fill code can rely on a value from 0
// to 1.
void Image::SetFillAmount(float f) { fillAmount_ = std::isfinite(f) ? Clamp01(f) : 1.f; }

Texture* Image::MainTexture() const {
    if (Sprite* s = sprite_.Get()) return s->GetTexture();
    return Graphic::MainTexture();
}

// Callers divide pixel sizes by this ratio. A sprite at 200 pixels per unit on a canvas with
// reference 100 gives 2, so a 20 pixel border takes 10 canvas units. Without a sprite, or without
// a positive canvas reference, 100 stands in.
float Image::PixelsPerUnit() const {
    Sprite* s = sprite_.Get();
    float sp = s ? s->GetPixelsPerUnit() : 100.f;
    Canvas* c = GetCanvas();
    float ref = c && c->referencePixelsPerUnit > 0 ? c->referencePixelsPerUnit : 100.f;
    return sp / ref;
}

Rect Image::DrawRect() const {
    RectTransform* rt = GetRectTransform();
    Rect r = rt ? rt->GetRect() : Rect{};
    Sprite* s = sprite_.Get();
    // The height checks protect the two aspect divisions below, and sliced and tiled images keep
    // the full rectangle.
    if (!preserveAspect || !s || s->GetRect().height <= 0 || r.height <= 0 || (type != ImageType::Simple && type != ImageType::Filled))
        return r;
    float spriteAspect = s->GetRect().width / s->GetRect().height;
    float rectAspect = r.width / r.height;
    Vector2 pivot = rt->GetPivot();
    // A sprite wider than the rectangle keeps the width and loses height; otherwise the width
    // shrinks. A 200 by 100 sprite in a 100 by 100 rectangle gets height 50, and a pivot y of 0.5
    // moves it up by 25. The pivot thus decides where the spare space goes.
    if (spriteAspect > rectAspect) {
        float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::PopulateMesh(UiMesh& mesh) {
    Rect r = DrawRect();
    Sprite* s = sprite_.Get();
    Rect uv = s ? s->UvRect() : Rect{0, 0, 1, 1};
    Color white = Color::White();
    // A sliced or tiled image without a border, or without a sprite, falls through to the single
    // quad at the end.
    if ((type == ImageType::Sliced || type == ImageType::Tiled) && s && s->HasBorder()) {
        float ppu = PixelsPerUnit();
        Vector4 b = s->GetBorder();
        float l = b.x / ppu, bo = b.y / ppu, rr = b.z / ppu, t = b.w / ppu;
        // Opposite borders that don't fit together shrink by a common factor. Borders of 30 and 30
        // in a width of 40 are scaled by 2/3 to 20 each, which leaves no middle strip.
        float sx = l + rr > r.width && l + rr > 0 ? r.width / (l + rr) : 1.f;
        float sy = bo + t > r.height && bo + t > 0 ? r.height / (bo + t) : 1.f;
        l *= sx; rr *= sx; bo *= sy; t *= sy;
        float tw = s->GetRect().width > 0 ? uv.width / s->GetRect().width : 0;
        float th = s->GetRect().height > 0 ? uv.height / s->GetRect().height : 0;
        float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
        float ys[4] = {r.y, r.y + bo, r.yMax() - t, r.yMax()};
        // Texture cuts use the unscaled pixel borders, so a shrunken border still shows its whole
        // part of the sprite, only squeezed.
        float us[4] = {uv.x, uv.x + b.x * tw, uv.xMax() - b.z * tw, uv.xMax()};
        float vs[4] = {uv.y, uv.y + b.y * th, uv.yMax() - b.w * th, uv.yMax()};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !fillCenter) continue;
                // Zero borders and a vanished middle make strips without area, and these produce
                // no quad.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                mesh.AddQuad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                             {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, white);
            }
        return;
    }
    // A fill of 1 skips this block and is drawn as the plain quad, also for the radial methods.
    if (type == ImageType::Filled && fillAmount_ < 1) {
        if (fillAmount_ <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            // Rectangle and texture are cut by the same fraction, so the picture is cropped and
            // not squeezed. At 0.25 a width of 200 becomes 50, showing a quarter of the texture.
            float w = r.width * fillAmount_, uw = uv.width * fillAmount_;
            if (fillOrigin == 1) mesh.AddQuad({r.xMax() - w, r.y, w, r.height}, {uv.xMax() - uw, uv.y, uw, uv.height}, white);
            else mesh.AddQuad({r.x, r.y, w, r.height}, {uv.x, uv.y, uw, uv.height}, white);
            return;
        }
        if (fillMethod == FillMethod::Vertical) {
            float h = r.height * fillAmount_, uh = uv.height * fillAmount_;
            if (fillOrigin == 1) mesh.AddQuad({r.x, r.yMax() - h, r.width, h}, {uv.x, uv.yMax() - uh, uv.width, uh}, white);
            else mesh.AddQuad({r.x, r.y, r.width, h}, {uv.x, uv.y, uv.width, uh}, white);
            return;
        }
        FillRadial(mesh, r, uv, white);
        return;
    }
    mesh.AddQuad(r, uv, white);
}

// Draws the filled sector as a triangle fan around a centre that depends on the method: a corner,
// the middle of an edge or the middle of the rectangle. Angles are in degrees, counter-clockwise
// from the positive x axis.
void Image::FillRadial(UiMesh& mesh, const Rect& r, const Rect& uv, const Color& c) const {
    // The origin is a plain public field and indexes tables of four, so it must be brought into 0
    // to 3 first.
    int o = std::clamp(fillOrigin, 0, 3);
    Vector2 center;
    float startCw = 0, range = 360;
    Vector2 mn{r.x, r.y}, mx{r.xMax(), r.yMax()}, mid = r.Center();
    switch (fillMethod) {
        case FillMethod::Radial90: {
            const Vector2 corners[4] = {{mn.x, mn.y}, {mn.x, mx.y}, {mx.x, mx.y}, {mx.x, mn.y}};
            const float starts[4] = {90, 0, -90, 180};
            center = corners[o];
            startCw = starts[o];
            range = 90;
            break;
        }
        case FillMethod::Radial180: {
            const Vector2 edges[4] = {{mid.x, mn.y}, {mn.x, mid.y}, {mid.x, mx.y}, {mx.x, mid.y}};
            const float starts[4] = {180, 90, 0, -90};
            center = edges[o];
            startCw = starts[o];
            range = 180;
            break;
        }
        default: {
            const float starts[4] = {-90, 0, 90, 180};
            center = mid;
            startCw = starts[o];
            range = 360;
            break;
        }
    }
    float sweep = range * fillAmount_;
    // A counter-clockwise fill begins at the other end of the range. For Radial90 at the bottom
    // left with a fill of 0.5, clockwise runs from 90 down to 45 and counter-clockwise from 0 up
    // to 45.
    float a0 = fillClockwise ? startCw : startCw - range;
    float dir = fillClockwise ? -1.f : 1.f;
    // Boundary point of the rectangle seen from the centre along an angle.
    auto boundary = [&](float deg) {
        float a = deg * kDeg2Rad;
        Vector2 d{std::cos(a), std::sin(a)};
        // The nearest edge in the ray's direction sets the length. Components close to zero are
        // ignored because the cosine of 90 degrees is not exactly 0 in floating point: from a
        // corner centre, that tiny value would give a distance of 0 and collapse the point onto
        // the centre.
        float t = 1e30f;
        if (d.x > 1e-6f) t = std::min(t, (mx.x - center.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, (mn.x - center.x) / d.x);
        if (d.y > 1e-6f) t = std::min(t, (mx.y - center.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, (mn.y - center.y) / d.y);
        if (t > 1e29f || t < 0) t = 0;
        return center + d * t;
    };
    // Sample the sweep at its ends and at every corner in between, so the fan follows the edges.
    std::vector<float> offsets{0.f, sweep};
    const Vector2 corners[4] = {{mn.x, mn.y}, {mn.x, mx.y}, {mx.x, mx.y}, {mx.x, mn.y}};
    for (const Vector2& k : corners) {
        Vector2 d = k - center;
        // For Radial90 the centre is itself a corner and has no direction, so it is left out.
        if (d.SqrMagnitude() < 1e-8f) continue;
        float ang = std::atan2(d.y, d.x) * kRad2Deg;
        float off = (ang - a0) * dir;
        // Brings the offset into 0 to 360, measured along the sweep. With a0 = -90 going
        // clockwise, the corner of a square at 135 degrees gives -225, which wraps to 135.
        off = std::fmod(off, 360.f);
        if (off < 0) off += 360.f;
        // The strict comparisons keep out corners on the two ends, which are in the list already.
        if (off > 0 && off < sweep) offsets.push_back(off);
    }
    // The fan joins neighbouring points, so the offsets must be in sweep order.
    std::sort(offsets.begin(), offsets.end());
    auto uvOf = [&](const Vector2& p) {
        return Vector2{uv.x + (r.width > 0 ? (p.x - r.x) / r.width : 0) * uv.width,
                       uv.y + (r.height > 0 ? (p.y - r.y) / r.height : 0) * uv.height};
    };
    // The mesh may already hold vertices, so the indices are relative to its current size.
    int base = static_cast<int>(mesh.vertices.size());
    mesh.vertices.push_back({center, uvOf(center), c});
    for (float off : offsets) {
        Vector2 p = boundary(a0 + dir * off);
        mesh.vertices.push_back({p, uvOf(p), c});
    }
    // The centre is at base and the edge points follow it, so 4 offsets give 3 triangles.
    for (size_t i = 1; i + 1 < offsets.size() + 1; ++i) {
        mesh.indices.push_back(base);
        mesh.indices.push_back(base + static_cast<int>(i));
        mesh.indices.push_back(base + static_cast<int>(i) + 1);
    }
}

// A threshold of 0 or less, or no sprite, accepts every point. Otherwise the point is scaled to
// fractions of the drawn area, and an empty area is never hit, which also avoids dividing by zero.
bool Image::HitAt(const Vector2& local) const {
    if (alphaHitTestMinimumThreshold <= 0) return true;
    Sprite* s = sprite_.Get();
    if (!s) return true;
    Rect r = DrawRect();
    if (r.width <= 0 || r.height <= 0) return false;
    return s->AlphaAt((local.x - r.x) / r.width, (local.y - r.y) / r.height) >= alphaHitTestMinimumThreshold;
}

void Image::SetNativeSize() {
    Sprite* s = sprite_.Get();
    RectTransform* rt = GetRectTransform();
    if (!s || !rt) return;
    float ppu = PixelsPerUnit();
    // The anchors are brought together first so that the size delta stands for the whole size and
    // not for an addition to the anchor span.
    rt->SetAnchorMax(rt->GetAnchorMin());
    rt->SetSizeDelta({s->GetRect().width / ppu, s->GetRect().height / ppu});
}

// The enums are exposed as integers, and a value outside their range leaves the current one
// unchanged.
void Image::Reflect(TypeBuilder<Image>& t) {
    t.Base<Graphic>()
        .Property("sprite", &Image::GetSprite, &Image::SetSprite, true)
        .Property("type", [](Image* i) { return static_cast<int>(i->type); },
                  [](Image* i, int v) { if (v >= 0 && v <= 3) i->type = static_cast<ImageType>(v); }, true)
        .Property("fillMethod", [](Image* i) { return static_cast<int>(i->fillMethod); },
                  [](Image* i, int v) { if (v >= 0 && v <= 4) i->fillMethod = static_cast<FillMethod>(v); }, true)
        .Property("fillAmount", &Image::GetFillAmount, &Image::SetFillAmount, true)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillCenter", &Image::fillCenter)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold)
        .Property("pixelsPerUnit", &Image::PixelsPerUnit);
}

}  // namespace engine

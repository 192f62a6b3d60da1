#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {
inline float Factor(BlendFactor f, float s, float d, float sa, float da) {
    switch (f) {
        case BlendFactor::Zero: return 0;
        case BlendFactor::One: return 1;
        case BlendFactor::DstColor: return d;
        case BlendFactor::SrcColor: return s;
        case BlendFactor::OneMinusDstColor: return 1 - d;
        case BlendFactor::SrcAlpha: return sa;
        case BlendFactor::OneMinusSrcColor: return 1 - s;
        case BlendFactor::DstAlpha: return da;
        case BlendFactor::OneMinusDstAlpha: return 1 - da;
        case BlendFactor::SrcAlphaSaturate: return std::min(sa, 1 - da);
        case BlendFactor::OneMinusSrcAlpha: return 1 - sa;
    }
    return 1;
}

inline uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
constexpr float kInv255 = 1.f / 255.f;

inline Color Sample(const Texture* t, float u, float v, bool bilinear) {
    if (!t || t->Pixels().Empty()) return Color::White();
    if (bilinear) return t->GetPixelBilinear(u, v);
    int x = static_cast<int>(std::floor(u * t->Width()));
    int y = static_cast<int>(std::floor(v * t->Height()));
    return t->GetPixel(x, y);
}

inline void BlendInto(uint8_t* p, const Color& s, const BlendState& b) {
    float d[4] = {p[0] * kInv255, p[1] * kInv255, p[2] * kInv255, p[3] * kInv255};
    float sc[3] = {s.r, s.g, s.b};
    for (int c = 0; c < 3; ++c)
        p[c] = ToByte(sc[c] * Factor(b.src, sc[c], d[c], s.a, d[3]) + d[c] * Factor(b.dst, sc[c], d[c], s.a, d[3]));
    p[3] = ToByte(s.a * Factor(b.srcAlpha, s.a, d[3], s.a, d[3]) + d[3] * Factor(b.dstAlpha, s.a, d[3], s.a, d[3]));
}

bool Finite(const RasterVertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v);
}
}  // namespace

Color SoftRaster::Blend(const Color& s, const Color& d, const BlendState& b) {
    auto ch = [&](float sc, float dc) { return sc * Factor(b.src, sc, dc, s.a, d.a) + dc * Factor(b.dst, sc, dc, s.a, d.a); };
    float a = s.a * Factor(b.srcAlpha, s.a, d.a, s.a, d.a) + d.a * Factor(b.dstAlpha, s.a, d.a, s.a, d.a);
    return {Clamp01(ch(s.r, d.r)), Clamp01(ch(s.g, d.g)), Clamp01(ch(s.b, d.b)), Clamp01(a)};
}

PixelRect SoftRaster::DrawTriangles(Bitmap& target, const PixelRect& clipIn, const Texture* tex,
                                    std::span<const RasterVertex> vs, std::span<const int> idx, const BlendState& blend,
                                    bool bilinear, const RasterMask* mask) {
    PixelRect clip = clipIn.Intersect({0, 0, target.Width(), target.Height()});
    PixelRect touched;
    if (clip.Empty()) return touched;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        int i0 = idx[t], i1 = idx[t + 1], i2 = idx[t + 2];
        int n = static_cast<int>(vs.size());
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) continue;
        const RasterVertex* a = &vs[static_cast<size_t>(i0)];
        const RasterVertex* b = &vs[static_cast<size_t>(i1)];
        const RasterVertex* c = &vs[static_cast<size_t>(i2)];
        if (!Finite(*a) || !Finite(*b) || !Finite(*c)) continue;
        float area = (b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x);
        if (std::fabs(area) < 1e-8f) continue;
        if (area < 0) {
            std::swap(b, c);
            area = -area;
        }
        float minX = std::min({a->x, b->x, c->x}), maxX = std::max({a->x, b->x, c->x});
        float minY = std::min({a->y, b->y, c->y}), maxY = std::max({a->y, b->y, c->y});
        int x0 = std::max(clip.x, static_cast<int>(std::floor(minX)));
        int x1 = std::min(clip.x + clip.w - 1, static_cast<int>(std::ceil(maxX)));
        int y0 = std::max(clip.y, static_cast<int>(std::floor(minY)));
        int y1 = std::min(clip.y + clip.h - 1, static_cast<int>(std::ceil(maxY)));
        if (x0 > x1 || y0 > y1) continue;
        float inv = 1.f / area;
        bool any = false;
        int tx0 = x1, tx1 = x0, ty0 = y1, ty1 = y0;
        for (int y = y0; y <= y1; ++y) {
            float py = y + 0.5f;
            uint8_t* row = target.Row(y);
            for (int x = x0; x <= x1; ++x) {
                float px = x + 0.5f;
                // Barycentric weights; a pixel centre on a shared edge goes to one triangle only.
                float w0 = (b->x - px) * (c->y - py) - (b->y - py) * (c->x - px);
                float w1 = (c->x - px) * (a->y - py) - (c->y - py) * (a->x - px);
                float w2 = (a->x - px) * (b->y - py) - (a->y - py) * (b->x - px);
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                if ((w0 == 0 && (b->y < c->y || (b->y == c->y && b->x > c->x))) ||
                    (w1 == 0 && (c->y < a->y || (c->y == a->y && c->x > a->x))) ||
                    (w2 == 0 && (a->y < b->y || (a->y == b->y && a->x > b->x))))
                    continue;
                w0 *= inv;
                w1 *= inv;
                w2 *= inv;
                float u = a->u * w0 + b->u * w1 + c->u * w2;
                float v = a->v * w0 + b->v * w1 + c->v * w2;
                Color col = a->color * w0 + b->color * w1 + c->color * w2;
                Color s = Sample(tex, u, v, bilinear) * col;
                if (mask && mask->coverage) s.a *= mask->coverage(mask->context, px, py);
                BlendInto(row + x * 4, s, blend);
                any = true;
                tx0 = std::min(tx0, x);
                tx1 = std::max(tx1, x);
                ty0 = std::min(ty0, y);
                ty1 = std::max(ty1, y);
            }
        }
        if (any) touched = touched.Union({tx0, ty0, tx1 - tx0 + 1, ty1 - ty0 + 1});
    }
    return touched;
}

PixelRect SoftRaster::DrawRect(Bitmap& target, const PixelRect& clip, const Texture* tex, const Rect& d, const Rect& uv,
                               const Color& tint, const BlendState& blend, bool bilinear) {
    // Texture v grows upwards while pixel rows grow downwards.
    RasterVertex q[4] = {
        {d.x, d.y, uv.x, uv.y + uv.height, tint},
        {d.x + d.width, d.y, uv.x + uv.width, uv.y + uv.height, tint},
        {d.x + d.width, d.y + d.height, uv.x + uv.width, uv.y, tint},
        {d.x, d.y + d.height, uv.x, uv.y, tint},
    };
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    return DrawTriangles(target, clip, tex, q, kIdx, blend, bilinear);
}

PixelRect SoftRaster::Fill(Bitmap& target, const PixelRect& rect, const Color& c) {
    PixelRect r = rect.Intersect({0, 0, target.Width(), target.Height()});
    if (r.Empty()) return r;
    uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (int y = r.y; y < r.y + r.h; ++y) {
        uint8_t* row = target.Row(y) + r.x * 4;
        for (int x = 0; x < r.w; ++x) std::memcpy(row + x * 4, px, 4);
    }
    return r;
}

void SoftRaster::CopyScaled(Bitmap& target, const Bitmap& source) {
    if (target.Empty() || source.Empty()) return;
    for (int y = 0; y < target.Height(); ++y) {
        int sy = static_cast<int>(static_cast<int64_t>(y) * source.Height() / target.Height());
        const uint8_t* srow = source.Row(sy);
        uint8_t* drow = target.Row(y);
        for (int x = 0; x < target.Width(); ++x) {
            int sx = static_cast<int>(static_cast<int64_t>(x) * source.Width() / target.Width());
            std::memcpy(drow + x * 4, srow + sx * 4, 4);
        }
    }
}

}  // namespace engine

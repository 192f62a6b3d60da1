/*
 * Draws indexed triangles, rectangles, fills and scaled copies straight into a bitmap's pixels.
 * DrawRect builds four bottom-left vertices, the RasterVertex overload turns them into device
 * vertices, and the DrawVertex overload does the work: clip, prepare primitives, fill in the call
 * settings, draw one band, then measure what was touched. Buffers for vertices, primitives and
 * scratch are kept per thread and reused between calls, so their old content has to be cleared or
 * overwritten first. Blend works out the blend formula on float colours, apart from that path.
 */
#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/soft/SoftBlend.h"
#include "engine/render/soft/SoftRasterizer.h"

namespace engine {
namespace {
// Takes one channel of source and destination plus both alphas. For the alpha channel Blend passes
// alpha as s and d too, so SrcColor and SrcAlpha then give the same factor. A value outside the
// enum falls through to 1.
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

// A mask's coverage at each pixel centre of a row, applied to the row's source alpha.
struct RasterMaskRow {
    const RasterMask* mask;
};

// Row hook: context is the RasterMaskRow that DrawTriangles keeps on its stack for the length of
// the draw. Coverage is asked for at pixel centres, so pixel 3 of row 7 is sampled at (3.5, 7.5).
void ApplyRasterMask(const void* context, int x0, int y, int n, uint32_t* px) {
    const RasterMask* mask = static_cast<const RasterMaskRow*>(context)->mask;
    const float cy = static_cast<float>(y) + 0.5f;
    for (int i = 0; i < n; ++i) {
        uint32_t p = px[i];
        float c = std::clamp(mask->coverage(mask->context, static_cast<float>(x0 + i) + 0.5f, cy), 0.f, 1.f);
        // Alpha is the top byte and the only one scaled; the colour bytes stay as they are. Alpha
        // 200 at coverage 0.5 gives 100.
        uint32_t a = static_cast<uint32_t>(static_cast<float>(p >> 24) * c + 0.5f);
        px[i] = (p & 0x00ffffffu) | std::min<uint32_t>(a, 255) << 24;
    }
}
}  // namespace

Color SoftRaster::Blend(const Color& s, const Color& d, const BlendState& b) {
    // Both factors see the unblended source and destination. With SrcAlpha and OneMinusSrcAlpha,
    // source 1 over destination 0.5 at source alpha 0.25 gives 0.25 + 0.375 = 0.625.
    auto ch = [&](float sc, float dc) { return sc * Factor(b.src, sc, dc, s.a, d.a) + dc * Factor(b.dst, sc, dc, s.a, d.a); };
    float a = s.a * Factor(b.srcAlpha, s.a, d.a, s.a, d.a) + d.a * Factor(b.dstAlpha, s.a, d.a, s.a, d.a);
    return {Clamp01(ch(s.r, d.r)), Clamp01(ch(s.g, d.g)), Clamp01(ch(s.b, d.b)), Clamp01(a)};
}

PixelRect SoftRaster::DrawTriangles(Bitmap& target, const PixelRect& clip, const Texture* tex,
                                    std::span<const RasterVertex> vs, std::span<const int> idx, const BlendState& blend,
                                    bool bilinear, const RasterMask* mask) {
    thread_local std::vector<DrawVertex> converted;
    // Sized to this call's vertices; the loop overwrites the position, texture coordinates and
    // colour left from an earlier call.
    converted.resize(vs.size());
    for (size_t i = 0; i < vs.size(); ++i) {
        const RasterVertex& v = vs[i];
        DrawVertex& d = converted[i];
        d.x = v.x;
        d.y = v.y;
        d.u = v.u;
        d.v = 1 - v.v;  // from the bottom left to the top left
        SetVertexColor(d, v.color);
    }
    return DrawTriangles(target, clip, tex, std::span<const DrawVertex>(converted), idx, blend, bilinear, mask);
}

PixelRect SoftRaster::DrawTriangles(Bitmap& target, const PixelRect& clipIn, const Texture* tex,
                                    std::span<const DrawVertex> vs, std::span<const int> idx, const BlendState& blend,
                                    bool bilinear, const RasterMask* mask) {
    // Clipping to the bitmap as well as the caller's rectangle keeps the drawn rows and columns
    // inside the target's memory.
    PixelRect clip = clipIn.Intersect({0, 0, target.Width(), target.Height()});
    // The counts are narrowed to int for Prepare below, so larger ones are turned away here, as
    // are inputs that cannot form a triangle.
    if (clip.Empty() || vs.empty() || idx.size() < 3 || vs.size() > size_t(INT32_MAX) || idx.size() > size_t(INT32_MAX))
        return {};
    thread_local std::vector<soft::SoftPrim> prims;
    thread_local soft::SoftScratch scratch;
    // The vector outlives the call; without the clear, primitives of the previous draw would be
    // drawn and measured again.
    prims.clear();
    int count = soft::SoftRasterizer::Prepare(vs.data(), static_cast<int>(vs.size()), idx.data(), static_cast<int>(idx.size()),
                                              clip, prims);
    if (count == 0) return {};
    soft::SoftCall call;
    call.blend = soft::SoftBlend::Compile(blend);
    bool textured = tex && !tex->Pixels().Empty();  // a texture without pixels reads as white
    call.bilinear = bilinear && textured;
    call.clip = clip;
    call.primCount = static_cast<uint32_t>(count);
    RasterMaskRow maskRow{mask};
    // The hook stores the address of maskRow, which therefore has to live until DrawBand returns.
    // A mask without a coverage function counts as no mask.
    if (mask && mask->coverage) call.rowHook = {&ApplyRasterMask, &maskRow};
    soft::SoftImage out{reinterpret_cast<uint32_t*>(target.Data()), target.Width(), target.Height()};
    soft::SoftImage texture;
    if (textured)
        texture = {const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(tex->Pixels().Data())), tex->Width(), tex->Height()};
    // One band spans every row of the clip, so the whole draw finishes before the touched area is
    // computed.
    soft::SoftRasterizer::DrawBand(out, call, texture, vs.data(), prims.data(), clip.y, clip.y + clip.h, scratch);
    // What may have changed: the primitives' bounds inside the clip.
    PixelRect touched;
    for (const soft::SoftPrim& p : prims) {
        // A primitive may stand for two merged triangles; then its fourth corner counts towards
        // the bounds too.
        int corners = p.quad || p.convex4 ? 4 : 3;
        float x0 = vs[p.v[0]].x, x1 = x0;
        for (int k = 1; k < corners; ++k) x0 = std::min(x0, vs[p.v[k]].x), x1 = std::max(x1, vs[p.v[k]].x);
        // Rounds outwards to whole pixels: corners from x 2.3 to 7.1 give left 2 and right 8, a
        // width of 6. The rows come ready from the primitive.
        int left = static_cast<int>(std::floor(x0)), right = static_cast<int>(std::ceil(x1));
        touched = touched.Union(PixelRect{left, p.y0, right - left, p.y1 - p.y0}.Intersect(clip));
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
    // Both triangles share the diagonal from corner 0 to corner 2.
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    return DrawTriangles(target, clip, tex, q, kIdx, blend, bilinear);
}

PixelRect SoftRaster::Fill(Bitmap& target, const PixelRect& rect, const Color& c) {
    // The clipped rectangle is also the return value, so the caller learns which pixels were
    // really set.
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
        // Nearest-pixel pick: from 4 source rows to 8 target rows, y 5 reads row 5 * 4 / 8 = 2.
        // The product is taken in 64 bits so large sizes cannot overflow, and rounding down keeps
        // the result below the source height.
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

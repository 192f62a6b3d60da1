#pragma once
// Texture reads of the software rasteriser, a row of pixels at a time: nearest or bilinear,
// with texture coordinates in texel units (clamped to the edge), stepped along a row or (for
// nearest reads of axis-aligned quads) from a column table; and colour modulation.
#include <cstdint>

#include "engine/render/soft/SoftCpu.h"
#include "engine/render/soft/SoftRasterizer.h"

namespace engine::soft {

class SoftSampler {
public:
    // Texel coordinates u = u0 + du * i, v = v0 + dv * i for pixel i of the row.
    static void NearestRow(const SoftImage& tex, float u0, float du, float v0, float dv, int n, uint32_t* out);
    // The same with the texel centres at .5 (u, v already shifted by -0.5). `padded`: out has
    // room for kPad more pixels, which may be written.
    static constexpr int kPad = 16;
    static void BilinearRow(const SoftImage& tex, float u0, float du, float v0, float dv, int n, uint32_t* out,
                            bool padded = false);
    // The usual form of a bilinear row, for callers that know their coordinates fit: 16.16
    // fixed-point texel coordinates (from FloorFix and RoundFix of coordinates below kFits).
    static constexpr double kFits = 16384.0;
    static int32_t FloorFix(float x) {  // |x| < kFits
        double d = double(x) * 65536.0;
        int32_t f = static_cast<int32_t>(d);
        return f > d ? f - 1 : f;
    }
    static int32_t RoundFix(float x) {  // steps; clamped (a step that large matters only on a row of one pixel)
        double d = double(x) * 65536.0;
        d = d < -1073741824.0 ? -1073741824.0 : d > 1073741824.0 ? 1073741824.0 : d;
        return static_cast<int32_t>(d + (d >= 0 ? 0.5 : -0.5));
    }
    static void BilinearFixed(const SoftImage& tex, int32_t ufx, int32_t vfx, int32_t dufx, int32_t dvfx, int n,
                              uint32_t* out, bool padded, SoftSimd simd);
    // Quads: texel column of each pixel, from one texture row.
    static void NearestCols(const uint32_t* row, const int32_t* cols, int n, uint32_t* out);
    // Texel column and weight for a bilinear read at coordinate u (texels, centres at .5
    // already subtracted): floor, weight of the next texel 0..255, clamped to the texture.
    static void BilinearTap(float u, int size, int32_t& c0, int32_t& c1, uint8_t& frac);
    static int32_t NearestTap(float u, int size);

    // out[i] = out[i] * tint / 255 per channel (tint 0xffffffff leaves it).
    static void Modulate(uint32_t* px, int n, uint32_t tint);
    static void Fill(uint32_t* px, int n, uint32_t colour);
};

}  // namespace engine::soft

#include "engine/render/soft/SoftSampler.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::soft {
namespace soft_sampler {

// Two pixels mixed channel by channel, weight f (0..255) for b; two channels per multiply.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
    uint32_t g = 256 - f;
    uint32_t rb = (((a & 0xff00ffu) * g + (b & 0xff00ffu) * f + 0x800080u) >> 8) & 0xff00ffu;
    uint32_t ga = (((a >> 8) & 0xff00ffu) * g + ((b >> 8) & 0xff00ffu) * f + 0x800080u) & 0xff00ff00u;
    return rb | ga;
}

// A coordinate made safe to convert: inside [lo, hi], NaN to lo.
inline float Bound(float x, float lo, float hi) {
    if (!(x >= lo)) return lo;
    if (!(x <= hi)) return hi;
    return x;
}

}  // namespace soft_sampler

int32_t SoftSampler::NearestTap(float u, int size) {
    float x = soft_sampler::Bound(u, 0, static_cast<float>(size));
    int32_t i = static_cast<int32_t>(x);
    return i >= size ? size - 1 : i;
}

void SoftSampler::BilinearTap(float u, int size, int32_t& c0, int32_t& c1, uint8_t& frac) {
    float x = soft_sampler::Bound(u, -1, static_cast<float>(size));
    int32_t f = static_cast<int32_t>((x + 1) * 256.f) - 256;  // floor in 1/256 texel (x + 1 >= 0)
    int32_t i = f >> 8;
    frac = static_cast<uint8_t>(f & 255);
    c0 = std::clamp(i, 0, size - 1);
    c1 = std::clamp(i + 1, 0, size - 1);
}

void SoftSampler::NearestRow(const SoftImage& tex, float u0, float du, float v0, float dv, int n, uint32_t* out) {
    const uint32_t* px = tex.pixels;
    const size_t w = static_cast<size_t>(tex.width);
    for (int i = 0; i < n; ++i) {
        float fi = static_cast<float>(i);
        int32_t x = NearestTap(u0 + du * fi, tex.width);
        int32_t y = NearestTap(v0 + dv * fi, tex.height);
        out[i] = px[static_cast<size_t>(y) * w + static_cast<size_t>(x)];
    }
}

void SoftSampler::BilinearRow(const SoftImage& tex, float u0, float du, float v0, float dv, int n, uint32_t* out) {
    const uint32_t* px = tex.pixels;
    const size_t w = static_cast<size_t>(tex.width);
    for (int i = 0; i < n; ++i) {
        float fi = static_cast<float>(i);
        int32_t x0, x1, y0, y1;
        uint8_t fx, fy;
        BilinearTap(u0 + du * fi, tex.width, x0, x1, fx);
        BilinearTap(v0 + dv * fi, tex.height, y0, y1, fy);
        const uint32_t* r0 = px + static_cast<size_t>(y0) * w;
        const uint32_t* r1 = px + static_cast<size_t>(y1) * w;
        uint32_t top = soft_sampler::Lerp(r0[x0], r0[x1], fx);
        uint32_t bottom = soft_sampler::Lerp(r1[x0], r1[x1], fx);
        out[i] = soft_sampler::Lerp(top, bottom, fy);
    }
}

void SoftSampler::NearestCols(const uint32_t* row, const int32_t* cols, int n, uint32_t* out) {
    for (int i = 0; i < n; ++i) out[i] = row[cols[i]];
}

void SoftSampler::BilinearCols(const uint32_t* row0, const uint32_t* row1, uint32_t rowFrac, const int32_t* col0,
                               const int32_t* col1, const uint8_t* colFrac, int n, uint32_t* out) {
    if (rowFrac == 0) {
        for (int i = 0; i < n; ++i) out[i] = soft_sampler::Lerp(row0[col0[i]], row0[col1[i]], colFrac[i]);
        return;
    }
    for (int i = 0; i < n; ++i) {
        uint32_t top = soft_sampler::Lerp(row0[col0[i]], row0[col1[i]], colFrac[i]);
        uint32_t bottom = soft_sampler::Lerp(row1[col0[i]], row1[col1[i]], colFrac[i]);
        out[i] = soft_sampler::Lerp(top, bottom, rowFrac);
    }
}

void SoftSampler::Modulate(uint32_t* px, int n, uint32_t tint) {
    if (tint == 0xffffffffu) return;
    uint32_t t[4] = {tint & 255, (tint >> 8) & 255, (tint >> 16) & 255, tint >> 24};
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i k = _mm_set_epi16(short(t[3]), short(t[2]), short(t[1]), short(t[0]), short(t[3]), short(t[2]),
                                    short(t[1]), short(t[0]));
    const __m128i r128 = _mm_set1_epi16(128), m257 = _mm_set1_epi16(257);
    for (; i + 4 <= n; i += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
        __m128i lo = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), k), r128), m257);
        __m128i hi = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), k), r128), m257);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        uint32_t p = px[i];
        px[i] = PackRgba(Div255((p & 255) * t[0]), Div255(((p >> 8) & 255) * t[1]), Div255(((p >> 16) & 255) * t[2]),
                         Div255((p >> 24) * t[3]));
    }
}

void SoftSampler::Fill(uint32_t* px, int n, uint32_t colour) { std::fill(px, px + n, colour); }

}  // namespace engine::soft

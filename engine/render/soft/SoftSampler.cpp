#include "engine/render/soft/SoftSampler.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define SPROUT_SAMPLER_AVX2 1
#endif

#include "engine/render/soft/SoftCpu.h"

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

#if defined(SPROUT_SAMPLER_AVX2)
inline __attribute__((target("avx2"))) __m256i LerpAvx2(__m256i a, __m256i b, __m256i f) {
    const __m256i k256 = _mm256_set1_epi16(256), r128 = _mm256_set1_epi16(128);
    __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(a, _mm256_sub_epi16(k256, f)), _mm256_mullo_epi16(b, f));
    return _mm256_srli_epi16(_mm256_add_epi16(x, r128), 8);
}

// Eight pixels at a time. Each gather fetches a texel and its right neighbour as one 64-bit
// pair, from a pair start clamped inside the texture (a weight of 0 or 256 stands in for the
// clamp), so four gathers of four pairs serve eight pixels. The same steps as the scalar
// loop (columns blended down first, then across), so the same bytes. Needs a texture of at
// least 2 x 2. Returns how many pixels it did.
__attribute__((target("avx2"))) int BilinearAvx2(const SoftImage& tex, int32_t ufx, int32_t vfx, int32_t du, int32_t dv,
                                                 int n, uint32_t* out) {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), zero = _mm256_setzero_si256();
    const __m256i m255 = _mm256_set1_epi32(255), k256 = _mm256_set1_epi32(256);
    const __m256i wPair = _mm256_set1_epi32(tex.width - 2), hPair = _mm256_set1_epi32(tex.height - 2);
    const __m256i stride = _mm256_set1_epi32(tex.width);
    __m256i U = _mm256_add_epi32(_mm256_set1_epi32(ufx), _mm256_mullo_epi32(lane, _mm256_set1_epi32(du)));
    __m256i V = _mm256_add_epi32(_mm256_set1_epi32(vfx), _mm256_mullo_epi32(lane, _mm256_set1_epi32(dv)));
    const __m256i dU8 = _mm256_set1_epi32(du * 8), dV8 = _mm256_set1_epi32(dv * 8);
    const __m256i sel02 = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2), sel13 = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
    const __m256i sel46 = _mm256_setr_epi32(4, 4, 4, 4, 6, 6, 6, 6), sel57 = _mm256_setr_epi32(5, 5, 5, 5, 7, 7, 7, 7);
    const __m256i sel0123 = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3), sel4567 = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
    const long long* base = reinterpret_cast<const long long*>(tex.pixels);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i ix = _mm256_srai_epi32(U, 16), iy = _mm256_srai_epi32(V, 16);
        __m256i fx = _mm256_and_si256(_mm256_srli_epi32(U, 8), m255), fy = _mm256_and_si256(_mm256_srli_epi32(V, 8), m255);
        fx = _mm256_andnot_si256(_mm256_cmpgt_epi32(zero, ix), fx);
        fx = _mm256_blendv_epi8(fx, k256, _mm256_cmpgt_epi32(ix, wPair));
        fy = _mm256_andnot_si256(_mm256_cmpgt_epi32(zero, iy), fy);
        fy = _mm256_blendv_epi8(fy, k256, _mm256_cmpgt_epi32(iy, hPair));
        __m256i xs = _mm256_min_epi32(_mm256_max_epi32(ix, zero), wPair);
        __m256i ys = _mm256_min_epi32(_mm256_max_epi32(iy, zero), hPair);
        __m256i r0 = _mm256_add_epi32(_mm256_mullo_epi32(ys, stride), xs), r1 = _mm256_add_epi32(r0, stride);
        __m256i g0a = _mm256_i32gather_epi64(base, _mm256_castsi256_si128(r0), 4);
        __m256i g0b = _mm256_i32gather_epi64(base, _mm256_extracti128_si256(r0, 1), 4);
        __m256i g1a = _mm256_i32gather_epi64(base, _mm256_castsi256_si128(r1), 4);
        __m256i g1b = _mm256_i32gather_epi64(base, _mm256_extracti128_si256(r1, 1), 4);
        fx = _mm256_or_si256(fx, _mm256_slli_epi32(fx, 16));  // the weight in both 16-bit halves
        fy = _mm256_or_si256(fy, _mm256_slli_epi32(fy, 16));
        // Pixels 0-3: lanes hold [0 | 2] after unpacklo and [1 | 3] after unpackhi.
        __m256i aLo = LerpAvx2(_mm256_unpacklo_epi8(g0a, zero), _mm256_unpacklo_epi8(g1a, zero), _mm256_permutevar8x32_epi32(fy, sel02));
        __m256i aHi = LerpAvx2(_mm256_unpackhi_epi8(g0a, zero), _mm256_unpackhi_epi8(g1a, zero), _mm256_permutevar8x32_epi32(fy, sel13));
        __m256i bLo = LerpAvx2(_mm256_unpacklo_epi8(g0b, zero), _mm256_unpacklo_epi8(g1b, zero), _mm256_permutevar8x32_epi32(fy, sel46));
        __m256i bHi = LerpAvx2(_mm256_unpackhi_epi8(g0b, zero), _mm256_unpackhi_epi8(g1b, zero), _mm256_permutevar8x32_epi32(fy, sel57));
        __m256i ra = LerpAvx2(_mm256_unpacklo_epi64(aLo, aHi), _mm256_unpackhi_epi64(aLo, aHi), _mm256_permutevar8x32_epi32(fx, sel0123));
        __m256i rb = LerpAvx2(_mm256_unpacklo_epi64(bLo, bHi), _mm256_unpackhi_epi64(bLo, bHi), _mm256_permutevar8x32_epi32(fx, sel4567));
        __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(ra, rb), 0xd8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), packed);
        U = _mm256_add_epi32(U, dU8);
        V = _mm256_add_epi32(V, dV8);
    }
    return i;
}

// GCC 12's AVX-512 headers trip its uninitialised-value warnings on their own placeholders.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// The same steps sixteen pixels at a time with 512-bit registers; the last group is gathered
// and stored under a mask, so any n is done whole.
#define SPROUT_SAMPLER_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl")))
SPROUT_SAMPLER_AVX512 inline __m512i LerpAvx512(__m512i a, __m512i b, __m512i f) {
    const __m512i k256 = _mm512_set1_epi16(256), r128 = _mm512_set1_epi16(128);
    __m512i x = _mm512_add_epi16(_mm512_mullo_epi16(a, _mm512_sub_epi16(k256, f)), _mm512_mullo_epi16(b, f));
    return _mm512_srli_epi16(_mm512_add_epi16(x, r128), 8);
}

// `padded`: out has room for a whole last group, which is then stored without a mask (a masked
// store is slow on some processors and keeps the blend that reads the row next from reading
// it early).
SPROUT_SAMPLER_AVX512 void BilinearAvx512(const SoftImage& tex, int32_t ufx, int32_t vfx, int32_t du, int32_t dv, int n,
                                          uint32_t* out, bool padded) {
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15), zero = _mm512_setzero_si512();
    const __m512i m255 = _mm512_set1_epi32(255), k256 = _mm512_set1_epi32(256);
    const __m512i wPair = _mm512_set1_epi32(tex.width - 2), hPair = _mm512_set1_epi32(tex.height - 2);
    const __m512i stride = _mm512_set1_epi32(tex.width);
    __m512i U = _mm512_add_epi32(_mm512_set1_epi32(ufx), _mm512_mullo_epi32(lane, _mm512_set1_epi32(du)));
    __m512i V = _mm512_add_epi32(_mm512_set1_epi32(vfx), _mm512_mullo_epi32(lane, _mm512_set1_epi32(dv)));
    const __m512i dU16 = _mm512_set1_epi32(du * 16), dV16 = _mm512_set1_epi32(dv * 16);
    // Weights to the lanes that need them (see the AVX2 form: unpacking puts even pixels in
    // one register and odd ones in the other, a pixel per 128-bit lane).
    const __m512i selA0 = _mm512_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2, 4, 4, 4, 4, 6, 6, 6, 6);
    const __m512i selA1 = _mm512_add_epi32(selA0, _mm512_set1_epi32(1));
    const __m512i selB0 = _mm512_add_epi32(selA0, _mm512_set1_epi32(8)), selB1 = _mm512_add_epi32(selA0, _mm512_set1_epi32(9));
    const __m512i selX0 = _mm512_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7);
    const __m512i selX1 = _mm512_add_epi32(selX0, _mm512_set1_epi32(8));
    const __m512i order = _mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7);
    const long long* base = reinterpret_cast<const long long*>(tex.pixels);
    for (int i = 0; i < n; i += 16) {
        const int left = n - i;
        const __mmask16 lanes = left >= 16 ? __mmask16(0xffff) : __mmask16((1u << left) - 1);
        const __mmask8 lowLanes = __mmask8(lanes & 0xff), highLanes = __mmask8(lanes >> 8);
        __m512i ix = _mm512_srai_epi32(U, 16), iy = _mm512_srai_epi32(V, 16);
        __m512i fx = _mm512_and_si512(_mm512_srli_epi32(U, 8), m255), fy = _mm512_and_si512(_mm512_srli_epi32(V, 8), m255);
        fx = _mm512_maskz_mov_epi32(_mm512_cmpge_epi32_mask(ix, zero), fx);
        fx = _mm512_mask_mov_epi32(fx, _mm512_cmpgt_epi32_mask(ix, wPair), k256);
        fy = _mm512_maskz_mov_epi32(_mm512_cmpge_epi32_mask(iy, zero), fy);
        fy = _mm512_mask_mov_epi32(fy, _mm512_cmpgt_epi32_mask(iy, hPair), k256);
        __m512i xs = _mm512_min_epi32(_mm512_max_epi32(ix, zero), wPair);
        __m512i ys = _mm512_min_epi32(_mm512_max_epi32(iy, zero), hPair);
        __m512i r0 = _mm512_add_epi32(_mm512_mullo_epi32(ys, stride), xs), r1 = _mm512_add_epi32(r0, stride);
        __m512i g0a = _mm512_mask_i32gather_epi64(zero, lowLanes, _mm512_castsi512_si256(r0), base, 4);
        __m512i g0b = _mm512_mask_i32gather_epi64(zero, highLanes, _mm512_extracti64x4_epi64(r0, 1), base, 4);
        __m512i g1a = _mm512_mask_i32gather_epi64(zero, lowLanes, _mm512_castsi512_si256(r1), base, 4);
        __m512i g1b = _mm512_mask_i32gather_epi64(zero, highLanes, _mm512_extracti64x4_epi64(r1, 1), base, 4);
        fx = _mm512_or_si512(fx, _mm512_slli_epi32(fx, 16));
        fy = _mm512_or_si512(fy, _mm512_slli_epi32(fy, 16));
        __m512i aLo = LerpAvx512(_mm512_unpacklo_epi8(g0a, zero), _mm512_unpacklo_epi8(g1a, zero), _mm512_permutexvar_epi32(selA0, fy));
        __m512i aHi = LerpAvx512(_mm512_unpackhi_epi8(g0a, zero), _mm512_unpackhi_epi8(g1a, zero), _mm512_permutexvar_epi32(selA1, fy));
        __m512i bLo = LerpAvx512(_mm512_unpacklo_epi8(g0b, zero), _mm512_unpacklo_epi8(g1b, zero), _mm512_permutexvar_epi32(selB0, fy));
        __m512i bHi = LerpAvx512(_mm512_unpackhi_epi8(g0b, zero), _mm512_unpackhi_epi8(g1b, zero), _mm512_permutexvar_epi32(selB1, fy));
        __m512i ra = LerpAvx512(_mm512_unpacklo_epi64(aLo, aHi), _mm512_unpackhi_epi64(aLo, aHi), _mm512_permutexvar_epi32(selX0, fx));
        __m512i rb = LerpAvx512(_mm512_unpacklo_epi64(bLo, bHi), _mm512_unpackhi_epi64(bLo, bHi), _mm512_permutexvar_epi32(selX1, fx));
        __m512i packed = _mm512_permutexvar_epi64(order, _mm512_packus_epi16(ra, rb));
        if (lanes == 0xffff || padded) _mm512_storeu_si512(out + i, packed);
        else _mm512_mask_storeu_epi32(out + i, lanes, packed);
        U = _mm512_add_epi32(U, dU16);
        V = _mm512_add_epi32(V, dV16);
    }
}
#undef SPROUT_SAMPLER_AVX512
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Nearest reads eight pixels at a time: the coordinates computed in floats with the scalar
// form's steps (one multiply and one add each, the same bound and truncation), then one gather.
// The last few pixels are read under a mask.
__attribute__((target("avx2"))) void NearestAvx2(const SoftImage& tex, float u0, float du, float v0, float dv, int n,
                                                 uint32_t* out) {
    const __m256 lane = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7), zero = _mm256_setzero_ps();
    const __m256 wMax = _mm256_set1_ps(static_cast<float>(tex.width)), hMax = _mm256_set1_ps(static_cast<float>(tex.height));
    const __m256i wLast = _mm256_set1_epi32(tex.width - 1), hLast = _mm256_set1_epi32(tex.height - 1);
    const __m256i stride = _mm256_set1_epi32(tex.width);
    const __m256 U0 = _mm256_set1_ps(u0), DU = _mm256_set1_ps(du), V0 = _mm256_set1_ps(v0), DV = _mm256_set1_ps(dv);
    const int* base = reinterpret_cast<const int*>(tex.pixels);
    for (int i = 0; i < n; i += 8) {
        __m256 fi = _mm256_add_ps(_mm256_set1_ps(static_cast<float>(i)), lane);
        // max(x, 0) gives 0 for NaN (its second operand), as the scalar bound does.
        __m256 u = _mm256_min_ps(_mm256_max_ps(_mm256_add_ps(U0, _mm256_mul_ps(DU, fi)), zero), wMax);
        __m256 v = _mm256_min_ps(_mm256_max_ps(_mm256_add_ps(V0, _mm256_mul_ps(DV, fi)), zero), hMax);
        __m256i x = _mm256_min_epi32(_mm256_cvttps_epi32(u), wLast), y = _mm256_min_epi32(_mm256_cvttps_epi32(v), hLast);
        __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(y, stride), x);
        if (n - i >= 8) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_i32gather_epi32(base, at, 4));
        } else {
            const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
            __m256i px = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), base, at, mask, 4);
            _mm256_maskstore_epi32(reinterpret_cast<int*>(out + i), mask, px);
        }
    }
}
#endif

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
#if defined(SPROUT_SAMPLER_AVX2)
    // Pixel numbers up to 2^24 are exact in floats, as the scalar form needs them to be.
    if (SoftCpu::Level() >= SoftSimd::Avx2 && n > 0 && n < (1 << 24)) {
        soft_sampler::NearestAvx2(tex, u0, du, v0, dv, n, out);
        return;
    }
#endif
    const uint32_t* px = tex.pixels;
    const size_t w = static_cast<size_t>(tex.width);
    for (int i = 0; i < n; ++i) {
        float fi = static_cast<float>(i);
        int32_t x = NearestTap(u0 + du * fi, tex.width);
        int32_t y = NearestTap(v0 + dv * fi, tex.height);
        out[i] = px[static_cast<size_t>(y) * w + static_cast<size_t>(x)];
    }
}

void SoftSampler::BilinearFixed(const SoftImage& tex, int32_t ufx, int32_t vfx, int32_t dufx, int32_t dvfx, int n,
                                uint32_t* out, bool padded, SoftSimd simd) {
    if (n <= 0) return;
#if defined(SPROUT_SAMPLER_AVX2)
    if (simd == SoftSimd::Avx512 && tex.width >= 2 && tex.height >= 2 && std::abs(dufx) < (1 << 26) &&
        std::abs(dvfx) < (1 << 26)) {
        soft_sampler::BilinearAvx512(tex, ufx, vfx, dufx, dvfx, n, out, padded);
        return;
    }
    if (simd >= SoftSimd::Avx2 && tex.width >= 2 && tex.height >= 2 && std::abs(dufx) < (1 << 27) && std::abs(dvfx) < (1 << 27)) {
        if (padded) {  // room after the row: the last group is written whole
            soft_sampler::BilinearAvx2(tex, ufx, vfx, dufx, dvfx, (n + 7) & ~7, out);
            return;
        }
        int i = soft_sampler::BilinearAvx2(tex, ufx, vfx, dufx, dvfx, n, out);
        if (i < n) {  // the last few pixels as one more group, through a small buffer
            alignas(32) uint32_t last[8];
            soft_sampler::BilinearAvx2(tex, ufx + dufx * i, vfx + dvfx * i, dufx, dvfx, 8, last);
            std::copy(last, last + (n - i), out + i);
        }
        return;
    }
#else
    (void)simd;
    (void)padded;
#endif
    const uint32_t* px = tex.pixels;
    const size_t w = static_cast<size_t>(tex.width);
    const int32_t wMax = tex.width - 1, hMax = tex.height - 1;
    for (int i = 0; i < n; ++i) {
        int32_t ix = ufx >> 16, iy = vfx >> 16;
        int32_t x0 = std::min(std::max(ix, 0), wMax), x1 = std::min(std::max(ix + 1, 0), wMax);
        int32_t y0 = std::min(std::max(iy, 0), hMax), y1 = std::min(std::max(iy + 1, 0), hMax);
        uint32_t fx = (static_cast<uint32_t>(ufx) >> 8) & 255, fy = (static_cast<uint32_t>(vfx) >> 8) & 255;
        const uint32_t* r0 = px + static_cast<size_t>(y0) * w;
        const uint32_t* r1 = px + static_cast<size_t>(y1) * w;
        out[i] = soft_sampler::Lerp(soft_sampler::Lerp(r0[x0], r1[x0], fy), soft_sampler::Lerp(r0[x1], r1[x1], fy), fx);
        ufx += dufx;
        vfx += dvfx;
    }
}

void SoftSampler::BilinearRow(const SoftImage& tex, float u0, float du, float v0, float dv, int n, uint32_t* out,
                              bool padded) {
    // Usual form: coordinates in 16.16 fixed point stepped per pixel (integer steps, so the
    // same whatever pixel the row is started from), clamped to the edge without branches,
    // when the numbers fit; per-pixel floating point otherwise.
    double ue = double(u0) + double(du) * (n - 1), ve = double(v0) + double(dv) * (n - 1);
    if (n > 0 && std::fabs(double(u0)) < kFits && std::fabs(ue) < kFits && std::fabs(double(v0)) < kFits &&
        std::fabs(ve) < kFits) {
        BilinearFixed(tex, FloorFix(u0), FloorFix(v0), RoundFix(du), RoundFix(dv), n, out, padded, SoftCpu::Level());
        return;
    }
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

void SoftSampler::Modulate(uint32_t* px, int n, uint32_t tint) {
    if (tint == 0xffffffffu) return;
    uint32_t t[4] = {tint & 255, (tint >> 8) & 255, (tint >> 16) & 255, tint >> 24};
    int i = 0;
#if defined(__SSE2__)
    if (SoftCpu::Level() >= SoftSimd::Sse2) {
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
    }
#endif
    for (; i < n; ++i) {
        uint32_t p = px[i];
        px[i] = PackRgba(Div255((p & 255) * t[0]), Div255(((p >> 8) & 255) * t[1]), Div255(((p >> 16) & 255) * t[2]),
                         Div255((p >> 24) * t[3]));
    }
}

void SoftSampler::Fill(uint32_t* px, int n, uint32_t colour) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i), c);
#endif
    for (; i < n; ++i) px[i] = colour;
}

}  // namespace engine::soft

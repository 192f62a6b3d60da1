/*
 * Blends spans of 32-bit pixels, source over target, with the alpha in the top byte. Compile turns
 * a BlendState into a BlendProgram: it first fills in the general routine and its factor tables,
 * then swaps in a special routine when all four factors match a known combination. The special
 * routines ignore the tables, while the general ones compute any factors from them. Vector forms
 * widen channels to 16 bits and follow the same integer steps as the scalar forms, so a change to
 * one has to be made in its counterparts too.
 */
#include "engine/render/soft/SoftBlend.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The AVX2 and AVX-512 functions carry their own target attributes, so they are built without
// raising the instruction set of the rest; Compile picks them from the simd level it is given.
#define SPROUT_SOFT_AVX2 1
#endif

#include "engine/render/soft/SoftCpu.h"

namespace engine::soft {
namespace soft_blend {

// Template arguments for the special routines, so each combination gets its own loop with no test
// of the mode inside it.
enum Mode { kOpaque, kAlpha, kPremultiplied, kAdditive, kMultiply, kErase };

inline uint32_t Ch(uint32_t p, int c) { return (p >> (8 * c)) & 255; }

// One pixel of a special routine; the vector forms below compute exactly this.
template <int M>
inline uint32_t BlendOne(uint32_t d, uint32_t s) {
    // isa is the share of the target that stays: source alpha 85 leaves 170 of 255.
    uint32_t sa = s >> 24, da = d >> 24, isa = 255 - sa;
    uint32_t o[4];
    for (int c = 0; c < 3; ++c) {
        uint32_t sc = Ch(s, c), dc = Ch(d, c);
        // Both products are summed before one rounding. With s = 200, sa = 128 and d = 100 this is
        // 25600 + 12700 = 38300, which gives 150.
        if constexpr (M == kAlpha) o[c] = Div255(sc * sa + dc * isa);
        else if constexpr (M == kPremultiplied) o[c] = std::min<uint32_t>(255, sc + Div255(dc * isa));
        else if constexpr (M == kAdditive) o[c] = std::min<uint32_t>(255, dc + Div255(sc * sa));
        else if constexpr (M == kMultiply) o[c] = Div255(sc * dc);
        else if constexpr (M == kErase) o[c] = Div255(dc * isa);
        else o[c] = sc;
    }
    // Target alpha has its own rule: alpha blending treats the source factor as one, hence sa *
    // 255, and additive and multiply fall to the last branch and keep da.
    if constexpr (M == kAlpha) o[3] = Div255(sa * 255 + da * isa);
    else if constexpr (M == kPremultiplied) o[3] = std::min<uint32_t>(255, sa + Div255(da * isa));
    else if constexpr (M == kErase) o[3] = Div255(da * isa);
    else if constexpr (M == kOpaque) o[3] = sa;
    else o[3] = da;
    return PackRgba(o[0], o[1], o[2], o[3]);
}

#if defined(__SSE2__)
// Rounded division by 255 in eight lanes, as (x + 128) * 257 >> 16. For example 127 gives 0 and
// 128 gives 1. Inputs go up to 255 * 255 = 65025, and adding 128 still fits an unsigned 16-bit
// lane.
inline __m128i Div255x8(__m128i x) {
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}
// Copies lane 3 of each half, a pixel's alpha, over that pixel's four lanes; 0xff selects index 3
// four times.
inline __m128i AlphaOf(__m128i px16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xff), 0xff); }

// Two pixels widened to 16 bits per channel.
template <int M>
inline __m128i BlendTwo(__m128i d, __m128i s) {
    const __m128i k255 = _mm_set1_epi16(255);
    // Set in lanes 3 and 7, the alpha lanes of the two pixels, because _mm_set_epi16 lists its
    // lanes from high to low.
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    __m128i sa = AlphaOf(s), isa = _mm_sub_epi16(k255, sa);
    if constexpr (M == kAlpha) {
        // colour: s * sa + d * (255 - sa); alpha: sa + da * (255 - sa)
        __m128i fs = _mm_or_si128(_mm_andnot_si128(alphaLane, sa), _mm_and_si128(alphaLane, k255));
        // With fs = 255 in the alpha lanes, one formula serves colour and alpha. The two factors
        // add up to 255 in colour lanes, and the alpha sum is also at most 65025, so nothing
        // overflows.
        return Div255x8(_mm_add_epi16(_mm_mullo_epi16(s, fs), _mm_mullo_epi16(d, isa)));
    } else if constexpr (M == kPremultiplied) {
        // The sum can reach 510, and this add does not stop it at 255; the pack to bytes in Span
        // does. With s = 200, d = 255 and sa = 128 it is 200 + 127 = 327, stored as 255.
        return _mm_adds_epu16(s, Div255x8(_mm_mullo_epi16(d, isa)));
    } else if constexpr (M == kAdditive) {
        // Zero in the alpha lanes leaves the target's alpha as it was.
        __m128i add = _mm_andnot_si128(alphaLane, Div255x8(_mm_mullo_epi16(s, sa)));
        return _mm_adds_epu16(d, add);
    } else if constexpr (M == kMultiply) {
        __m128i m = Div255x8(_mm_mullo_epi16(s, d));
        return _mm_or_si128(_mm_andnot_si128(alphaLane, m), _mm_and_si128(alphaLane, d));
    } else {  // erase
        // kOpaque would also land in this branch, but Span copies such rows and returns before it
        // gets here.
        return Div255x8(_mm_mullo_epi16(d, isa));
    }
}
#endif

// The plain form for the scalar level. The unnamed program argument keeps the signature that
// BlendProgram::span expects.
template <int M>
void ScalarSpan(uint32_t* dst, const uint32_t* src, int n, const BlendProgram&) {
    if constexpr (M == kOpaque) {
        std::memcpy(dst, src, static_cast<size_t>(n) * 4);
        return;
    }
    for (int i = 0; i < n; ++i) dst[i] = BlendOne<M>(dst[i], src[i]);
}

// The SSE2 form, four pixels per step. Without SSE2 the last loop does the entire row, so the
// function exists in either build.
template <int M>
void Span(uint32_t* dst, const uint32_t* src, int n, const BlendProgram&) {
    int i = 0;
    if constexpr (M == kOpaque) {
        std::memcpy(dst, src, static_cast<size_t>(n) * 4);
        return;
    }
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if constexpr (M == kAlpha) {
            // Runs of fully transparent or fully opaque pixels are common in sprites.
            int alphaBits = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_srli_epi32(s, 24), zero)) & 0x1111;
            // With source alpha 0 the formula returns the target exactly, so leaving the pixels
            // unwritten gives the same bytes.
            if (alphaBits == 0x1111) continue;
            // With source alpha 255 the target's share is 0 and the result is the source itself,
            // so a plain store will do.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_set1_epi32(255))) == 0xffff) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
                continue;
            }
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        // Interleaving with zero widens the bytes: lo holds pixels 0 and 1, hi holds 2 and 3. The
        // pack puts them back in that order and limits each channel to 255.
        __m128i lo = BlendTwo<M>(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
        __m128i hi = BlendTwo<M>(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    // The up to three pixels left after the groups of four.
    for (; i < n; ++i) dst[i] = BlendOne<M>(dst[i], src[i]);
}

#if defined(SPROUT_SOFT_AVX2)
// Alpha blending eight pixels at a time where the processor has AVX2 (chosen at run time);
// the same integer steps as the SSE2 and scalar forms, so the same bytes.
__attribute__((target("avx2"))) void AlphaSpanAvx2(uint32_t* dst, const uint32_t* src, int n, const BlendProgram& p) {
    // Two channels per 16-bit multiply: red and blue in one register, green and alpha in
    // another. s * a + d * (255 - a) is computed as d * 255 + (s - d) * a, whose true value
    // fits 16 bits, so wrapping 16-bit arithmetic gives it exactly with one multiply. The
    // alpha channel uses s = 255 (source alpha times one).
    int i = 0;
    // low keeps the red and blue bytes in their 16-bit lanes; alphaOne fills the upper lane of a
    // pixel, where alpha sits after the shift by 8.
    const __m256i low = _mm256_set1_epi32(0x00ff00ff), alphaOne = _mm256_set1_epi32(0x00ff0000);
    const __m256i alphaBytes = _mm256_set1_epi32(int(0xff000000u));
    // Copies each pixel's alpha byte into the low byte of both its 16-bit lanes; an index of -1
    // writes zero to the high byte.
    const __m256i spread = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3, -1, 7, -1, 7,
                                            -1, 11, -1, 11, -1, 15, -1, 15, -1);
    const __m256i r128 = _mm256_set1_epi16(128), m257 = _mm256_set1_epi16(257);
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i sAlpha = _mm256_and_si256(s, alphaBytes);
        // testz is true when no alpha bit is set, and testc when every bit of alphaBytes is set in
        // sAlpha.
        if (_mm256_testz_si256(sAlpha, sAlpha)) continue;  // all transparent
        if (_mm256_testc_si256(sAlpha, alphaBytes)) {       // all opaque
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
            continue;
        }
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        __m256i a = _mm256_shuffle_epi8(s, spread);
        // The OR turns any source alpha into 255, the s = 255 that the alpha channel needs, and
        // leaves green alone.
        __m256i sRb = _mm256_and_si256(s, low), sGa = _mm256_or_si256(_mm256_srli_epi16(s, 8), alphaOne);
        __m256i dRb = _mm256_and_si256(d, low), dGa = _mm256_srli_epi16(d, 8);
        // d * 255 is formed as (d << 8) - d. With s = 100, d = 200 and a = 128 it is 51000 - 12800
        // = 38200, which rounds to 150; the negative difference wraps and comes out right in the
        // sum.
        __m256i xRb = _mm256_add_epi16(_mm256_sub_epi16(_mm256_slli_epi16(dRb, 8), dRb), _mm256_mullo_epi16(_mm256_sub_epi16(sRb, dRb), a));
        __m256i xGa = _mm256_add_epi16(_mm256_sub_epi16(_mm256_slli_epi16(dGa, 8), dGa), _mm256_mullo_epi16(_mm256_sub_epi16(sGa, dGa), a));
        __m256i rb = _mm256_mulhi_epu16(_mm256_add_epi16(xRb, r128), m257);
        __m256i ga = _mm256_mulhi_epu16(_mm256_add_epi16(xGa, r128), m257);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_or_si256(rb, _mm256_slli_epi16(ga, 8)));
    }
    // Masking keeps the loads and the store inside the row: with n = 11, i is 8 and three lanes
    // are active. The inner call gets exactly 8 pixels, so it has no remainder and goes no deeper.
    if (i < n) {  // the last few pixels as one more group, loaded and stored under a mask
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        alignas(32) uint32_t d8[8], s8[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(s8), _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), mask));
        _mm256_store_si256(reinterpret_cast<__m256i*>(d8), _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), mask));
        AlphaSpanAvx2(d8, s8, 8, p);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), mask, _mm256_load_si256(reinterpret_cast<const __m256i*>(d8)));
    }
}

// GCC 12's AVX-512 headers trip its uninitialised-value warnings on their own placeholders.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// The same steps sixteen pixels at a time. A row's last, partial group is done as the row's
// last sixteen pixels, blended from the target as it was before the loop and stored after it
// (a pixel's result depends only on its own two inputs, so the overlap gets the same bytes);
// rows shorter than a group are loaded and stored under a mask. Masked stores are slow on
// some processors and stop a following load from reading the stored value early.
#define SPROUT_BLEND_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl")))
// The arithmetic of AlphaSpanAvx2 on sixteen pixels: red and blue in one register, green and alpha
// in the other, with the alpha lane of the source set to 255. It tests for no transparent or
// opaque groups; the caller does that.
SPROUT_BLEND_AVX512 inline __m512i AlphaSixteen(__m512i s, __m512i d) {
    const __m512i low = _mm512_set1_epi32(0x00ff00ff), alphaOne = _mm512_set1_epi32(0x00ff0000);
    // Bytes 3 -1 3 -1 7 -1 7 -1 | 11 -1 11 -1 15 -1 15 -1 in every 128-bit lane.
    const long long spreadLo = static_cast<long long>(0xff07ff07ff03ff03ull), spreadHi = static_cast<long long>(0xff0fff0fff0bff0bull);
    // An index byte of 0xff has its top bit set, which makes the shuffle write zero, so each
    // 16-bit lane ends up holding alpha alone.
    const __m512i spread = _mm512_set_epi64(spreadHi, spreadLo, spreadHi, spreadLo, spreadHi, spreadLo, spreadHi, spreadLo);
    const __m512i r128 = _mm512_set1_epi16(128), m257 = _mm512_set1_epi16(257);
    __m512i a = _mm512_shuffle_epi8(s, spread);
    __m512i sRb = _mm512_and_si512(s, low), sGa = _mm512_or_si512(_mm512_srli_epi16(s, 8), alphaOne);
    __m512i dRb = _mm512_and_si512(d, low), dGa = _mm512_srli_epi16(d, 8);
    __m512i xRb = _mm512_add_epi16(_mm512_sub_epi16(_mm512_slli_epi16(dRb, 8), dRb), _mm512_mullo_epi16(_mm512_sub_epi16(sRb, dRb), a));
    __m512i xGa = _mm512_add_epi16(_mm512_sub_epi16(_mm512_slli_epi16(dGa, 8), dGa), _mm512_mullo_epi16(_mm512_sub_epi16(sGa, dGa), a));
    __m512i rb = _mm512_mulhi_epu16(_mm512_add_epi16(xRb, r128), m257);
    __m512i ga = _mm512_mulhi_epu16(_mm512_add_epi16(xGa, r128), m257);
    return _mm512_or_si512(rb, _mm512_slli_epi16(ga, 8));
}

SPROUT_BLEND_AVX512 void AlphaSpanAvx512(uint32_t* dst, const uint32_t* src, int n, const BlendProgram&) {
    // Needed before the code below, where a negative n would make the shift count invalid.
    if (n <= 0) return;
    if (n < 16) {
        // One bit per pixel: n = 5 gives 0x1f. Lanes without a bit are neither read nor written.
        const __mmask16 lanes = __mmask16((1u << n) - 1);
        __m512i s = _mm512_maskz_loadu_epi32(lanes, src), d = _mm512_maskz_loadu_epi32(lanes, dst);
        _mm512_mask_storeu_epi32(dst, lanes, AlphaSixteen(s, d));
        return;
    }
    const __m512i alphaBytes = _mm512_set1_epi32(int(0xff000000u));
    const int last = n - 16;
    // Must come before the loop. With n = 20, last is 4 and the loop writes pixels 0 to 15;
    // reading the target afterwards would blend pixels 4 to 15 twice.
    const __m512i tail = AlphaSixteen(_mm512_loadu_si512(src + last), _mm512_loadu_si512(dst + last));
    for (int i = 0; i + 16 <= n; i += 16) {
        __m512i s = _mm512_loadu_si512(src + i);
        __m512i sAlpha = _mm512_and_si512(s, alphaBytes);
        if (_mm512_test_epi32_mask(sAlpha, sAlpha) == 0) continue;  // all transparent
        if (_mm512_cmpeq_epi32_mask(sAlpha, alphaBytes) == 0xffff) {  // all opaque
            _mm512_storeu_si512(dst + i, s);
            continue;
        }
        _mm512_storeu_si512(dst + i, AlphaSixteen(s, _mm512_loadu_si512(dst + i)));
    }
    // When n is a multiple of 16 the loop has already covered the row and the tail is not needed.
    if (n % 16) _mm512_storeu_si512(dst + last, tail);
}
#undef SPROUT_BLEND_AVX512
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

// The general routine, one pixel.
inline uint32_t FactorOf(const int16_t (*t)[8], const uint16_t* sat, int c, uint32_t s, uint32_t d, uint32_t sa,
                         uint32_t da) {
    if (sat[c]) return std::min(sa, 255 - da);
    int f = t[0][c] * 255 + t[1][c] * int(s) + t[2][c] * int(d) + t[3][c] * int(sa) + t[4][c] * int(da);
    // The cast loses nothing: SetTerms produces zero, a single term, or 255 minus a single term,
    // so f lies between 0 and 255.
    return static_cast<uint32_t>(f);
}

inline uint32_t GeneralOne(uint32_t d, uint32_t s, const BlendProgram& p) {
    uint32_t sa = s >> 24, da = d >> 24, o[4];
    for (int c = 0; c < 4; ++c) {
        uint32_t sc = Ch(s, c), dc = Ch(d, c);
        uint32_t fs = FactorOf(p.srcTerms, p.srcSaturate, c, sc, dc, sa, da);
        uint32_t fd = FactorOf(p.dstTerms, p.dstSaturate, c, sc, dc, sa, da);
        // Each product is at most 65025 and is rounded before the sum, which is then limited to
        // 255.
        o[c] = std::min<uint32_t>(255, Div255(sc * fs) + Div255(dc * fd));
    }
    return PackRgba(o[0], o[1], o[2], o[3]);
}

#if defined(__SSE2__)
// One table row covers two pixels of four channels. This is an aligned load, so the rows in
// BlendProgram must sit on 16-byte boundaries.
inline __m128i Term(const int16_t (*t)[8], int k) { return _mm_load_si128(reinterpret_cast<const __m128i*>(t[k])); }

// FactorOf for eight lanes at once. The products stay within 255 either way, so signed 16-bit
// lanes hold them.
inline __m128i FactorTwo(const int16_t (*t)[8], const uint16_t* satLanes, __m128i s, __m128i d, __m128i sa, __m128i da) {
    __m128i f = _mm_mullo_epi16(Term(t, 0), _mm_set1_epi16(255));
    f = _mm_add_epi16(f, _mm_mullo_epi16(Term(t, 1), s));
    f = _mm_add_epi16(f, _mm_mullo_epi16(Term(t, 2), d));
    f = _mm_add_epi16(f, _mm_mullo_epi16(Term(t, 3), sa));
    f = _mm_add_epi16(f, _mm_mullo_epi16(Term(t, 4), da));
    // The saturate entries are all ones or all zeros, so they work as a bit mask that picks
    // satValue or f in each lane.
    __m128i sat = _mm_load_si128(reinterpret_cast<const __m128i*>(satLanes));
    __m128i satValue = _mm_min_epi16(sa, _mm_sub_epi16(_mm_set1_epi16(255), da));
    return _mm_or_si128(_mm_andnot_si128(sat, f), _mm_and_si128(sat, satValue));
}

// Rounds the two products apart, unlike the alpha routine in BlendTwo, so the two can differ for
// the same factors. With s = 2, d = 1 and sa = 85 both products are 170 and the sum is 1 + 1 = 2,
// while the alpha routine rounds 340 once and gets 1.
inline __m128i GeneralTwo(__m128i d, __m128i s, const BlendProgram& p) {
    __m128i sa = AlphaOf(s), da = AlphaOf(d);
    __m128i fs = FactorTwo(p.srcTerms, p.srcSaturate, s, d, sa, da);
    __m128i fd = FactorTwo(p.dstTerms, p.dstSaturate, s, d, sa, da);
    return _mm_adds_epu16(Div255x8(_mm_mullo_epi16(s, fs)), Div255x8(_mm_mullo_epi16(d, fd)));
}
#endif

void GeneralScalarSpan(uint32_t* dst, const uint32_t* src, int n, const BlendProgram& p) {
    for (int i = 0; i < n; ++i) dst[i] = GeneralOne(dst[i], src[i], p);
}

#if defined(SPROUT_SOFT_AVX2)
// The general routine eight pixels at a time: the SSE2 steps in both halves of a register
// (each half holds two pixels widened to 16 bits, as the SSE2 form does).
#define SPROUT_AVX2_TARGET __attribute__((target("avx2")))
// Repeats the 128-bit table row in both halves, so the same tables serve the SSE2 and AVX2 forms.
SPROUT_AVX2_TARGET inline __m256i TermAvx2(const int16_t (*t)[8], int k) {
    return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(t[k])));
}

SPROUT_AVX2_TARGET inline __m256i AlphaOfAvx2(__m256i px16) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(px16, 0xff), 0xff);
}

SPROUT_AVX2_TARGET inline __m256i FactorEight(const int16_t (*t)[8], const uint16_t* satLanes, __m256i s, __m256i d,
                                              __m256i sa, __m256i da) {
    __m256i f = _mm256_mullo_epi16(TermAvx2(t, 0), _mm256_set1_epi16(255));
    f = _mm256_add_epi16(f, _mm256_mullo_epi16(TermAvx2(t, 1), s));
    f = _mm256_add_epi16(f, _mm256_mullo_epi16(TermAvx2(t, 2), d));
    f = _mm256_add_epi16(f, _mm256_mullo_epi16(TermAvx2(t, 3), sa));
    f = _mm256_add_epi16(f, _mm256_mullo_epi16(TermAvx2(t, 4), da));
    __m256i sat = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(satLanes)));
    __m256i satValue = _mm256_min_epi16(sa, _mm256_sub_epi16(_mm256_set1_epi16(255), da));
    return _mm256_or_si256(_mm256_andnot_si256(sat, f), _mm256_and_si256(sat, satValue));
}

SPROUT_AVX2_TARGET inline __m256i Div255x16(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// Handles four widened pixels, so GeneralSpanAvx2 calls it twice for its eight.
SPROUT_AVX2_TARGET inline __m256i GeneralEight(__m256i d, __m256i s, const BlendProgram& p) {
    __m256i sa = AlphaOfAvx2(s), da = AlphaOfAvx2(d);
    __m256i fs = FactorEight(p.srcTerms, p.srcSaturate, s, d, sa, da);
    __m256i fd = FactorEight(p.dstTerms, p.dstSaturate, s, d, sa, da);
    return _mm256_adds_epu16(Div255x16(_mm256_mullo_epi16(s, fs)), Div255x16(_mm256_mullo_epi16(d, fd)));
}

SPROUT_AVX2_TARGET void GeneralSpanAvx2(uint32_t* dst, const uint32_t* src, int n, const BlendProgram& p) {
    const __m256i zero = _mm256_setzero_si256();
    // The last step may cover fewer than eight pixels and then uses the mask, so no scalar loop
    // follows.
    for (int i = 0; i < n; i += 8) {
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        bool whole = n - i >= 8;
        __m256i s = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i))
                          : _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), mask);
        __m256i d = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i))
                          : _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), mask);
        // Unpacking works within each 128-bit half: lo gets pixels 0, 1, 4 and 5, hi gets 2, 3, 6
        // and 7. The pack works by halves too, which restores the order.
        __m256i lo = GeneralEight(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(s, zero), p);
        __m256i hi = GeneralEight(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(s, zero), p);
        __m256i out = _mm256_packus_epi16(lo, hi);
        if (whole) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), out);
        else _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), mask, out);
    }
}
#undef SPROUT_AVX2_TARGET
#endif

// The general routine in groups of four with SSE2, and GeneralOne for the remainder or, without
// SSE2, for the row.
void GeneralSpan(uint32_t* dst, const uint32_t* src, int n, const BlendProgram& p) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = GeneralTwo(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero), p);
        __m128i hi = GeneralTwo(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero), p);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) dst[i] = GeneralOne(dst[i], src[i], p);
}

// Writes one channel's factor into a table as weights. OneMinusSrcAlpha becomes 1 and -1 in rows 0
// and 3, so source alpha 85 yields 255 - 85 = 170.
void SetTerms(int16_t (*terms)[8], uint16_t* sat, int lane, BlendFactor f) {
    int16_t k[5] = {0, 0, 0, 0, 0};
    bool saturate = false;
    switch (f) {
        case BlendFactor::Zero: break;
        case BlendFactor::One: k[0] = 1; break;
        case BlendFactor::SrcColor: k[1] = 1; break;
        case BlendFactor::DstColor: k[2] = 1; break;
        case BlendFactor::SrcAlpha: k[3] = 1; break;
        case BlendFactor::DstAlpha: k[4] = 1; break;
        case BlendFactor::OneMinusSrcColor: k[0] = 1, k[1] = -1; break;
        case BlendFactor::OneMinusDstColor: k[0] = 1, k[2] = -1; break;
        case BlendFactor::OneMinusSrcAlpha: k[0] = 1, k[3] = -1; break;
        case BlendFactor::OneMinusDstAlpha: k[0] = 1, k[4] = -1; break;
        case BlendFactor::SrcAlphaSaturate: saturate = true; break;
        default: k[0] = 1; break;  // unknown numbers count as One, as content's factors do
    }
    // A row holds two pixels for the vector forms, so channel 1, for example, goes into lanes 1
    // and 5. The scalar form reads the first four lanes.
    for (int half = 0; half < 2; ++half) {
        for (int t = 0; t < 5; ++t) terms[t][lane + 4 * half] = k[t];
        sat[lane + 4 * half] = saturate ? 0xffff : 0;
    }
}

}  // namespace soft_blend

// Builds a program that works for any pair of factors. Lanes 0 to 2 take the colour factors and
// lane 3 the alpha factors, so the span code needs no special case for alpha.
BlendProgram SoftBlend::CompileGeneral(const BlendState& b, SoftSimd simd) {
    using namespace soft_blend;
    BlendProgram p;
    p.span = simd == SoftSimd::Scalar ? &GeneralScalarSpan : &GeneralSpan;
#if defined(SPROUT_SOFT_AVX2)
    if (simd >= SoftSimd::Avx2) p.span = &GeneralSpanAvx2;
#endif
    p.name = "general";
    for (int c = 0; c < 3; ++c) {
        SetTerms(p.srcTerms, p.srcSaturate, c, b.src);
        SetTerms(p.dstTerms, p.dstSaturate, c, b.dst);
    }
    SetTerms(p.srcTerms, p.srcSaturate, 3, b.srcAlpha);
    SetTerms(p.dstTerms, p.dstSaturate, 3, b.dstAlpha);
    return p;
}

BlendProgram SoftBlend::Compile(const BlendState& b, SoftSimd simd) {
    using namespace soft_blend;
    using F = BlendFactor;
    // Starting from the general program means that an unmatched state already has a working span,
    // and the tables are filled in either way.
    BlendProgram p = CompileGeneral(b, simd);
    // All four factors must match: a state with the usual alpha colour factors but another alpha
    // factor stays with the general routine.
    auto is = [&](F s, F d, F sa, F da) { return b.src == s && b.dst == d && b.srcAlpha == sa && b.dstAlpha == da; };
    const bool vec = simd >= SoftSimd::Sse2;
    if (is(F::One, F::Zero, F::One, F::Zero)) p.span = &Span<kOpaque>, p.name = "opaque";
    else if (is(F::SrcAlpha, F::OneMinusSrcAlpha, F::One, F::OneMinusSrcAlpha)) {
        p.span = vec ? &Span<kAlpha> : &ScalarSpan<kAlpha>, p.name = "alpha";
#if defined(SPROUT_SOFT_AVX2)
        // These replace the SSE2 choice made just above; the other special modes keep their SSE2
        // form at higher levels.
        if (simd == SoftSimd::Avx2) p.span = &AlphaSpanAvx2;
        if (simd == SoftSimd::Avx512) p.span = &AlphaSpanAvx512;
#endif
    }
    else if (is(F::One, F::OneMinusSrcAlpha, F::One, F::OneMinusSrcAlpha))
        p.span = vec ? &Span<kPremultiplied> : &ScalarSpan<kPremultiplied>, p.name = "premultiplied";
    else if (is(F::SrcAlpha, F::One, F::Zero, F::One)) p.span = vec ? &Span<kAdditive> : &ScalarSpan<kAdditive>, p.name = "additive";
    else if (is(F::DstColor, F::Zero, F::Zero, F::One)) p.span = vec ? &Span<kMultiply> : &ScalarSpan<kMultiply>, p.name = "multiply";
    else if (is(F::Zero, F::OneMinusSrcAlpha, F::Zero, F::OneMinusSrcAlpha)) p.span = vec ? &Span<kErase> : &ScalarSpan<kErase>, p.name = "erase";
    return p;
}

}  // namespace engine::soft

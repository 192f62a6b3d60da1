/*
 * Blends pens and strokes into RGBA rows, mostly in 8-bit integer arithmetic. When the blend
 * factors need the source alone, a colour is reduced beforehand to a source byte and a multiplier
 * byte per channel, and BuildStamp stores these for a whole pen so that Stamp only has to clip and
 * hand the rectangle to BlendRect. BlendRect and BlendRow pick the widest loop the processor
 * supports on first use. The row loops share one rounding formula, so they give equal bytes. Other
 * factors keep float colours and go pixel by pixel through BlendPixel.
 */
#include "drawing/PaintBlend.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SoftRaster.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The wide loops carry their own target attributes, so the program need not be built for these
// instruction sets; the pickers ask the processor before handing one out.
#define PAINT_BLEND_WIDE 1
#endif

using engine::BlendFactor;
using engine::BlendState;
using engine::Color;
using engine::PixelRect;

namespace {

// A factor outside this list cannot be folded into fixed bytes ahead of time, so one such factor
// sends the whole blend state down the BlendPixel path.
bool PaintBlendSourceFactor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
        case BlendFactor::One:
        case BlendFactor::SrcColor:
        case BlendFactor::OneMinusSrcColor:
        case BlendFactor::SrcAlpha:
        case BlendFactor::OneMinusSrcAlpha: return true;
        default: return false;
    }
}

// `s` is the source channel being blended and `sa` the source alpha. The default is not reached
// from BuildStamp or Capsule, because both ask SourceOnly before they compute terms.
float PaintBlendFactorValue(BlendFactor f, float s, float sa) {
    switch (f) {
        case BlendFactor::Zero: return 0;
        case BlendFactor::One: return 1;
        case BlendFactor::SrcColor: return s;
        case BlendFactor::OneMinusSrcColor: return 1 - s;
        case BlendFactor::SrcAlpha: return sa;
        case BlendFactor::OneMinusSrcAlpha: return 1 - sa;
        default: return 1;
    }
}

// Rounds to nearest after clamping: 0.5 gives 127.5 + 0.5 = 128, and a value of 1.3 gives 255
// instead of wrapping.
uint8_t PaintBlendByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// Source term and multiplier of one colour for source-only factors.
void PaintBlendTerms(const Color& c, const BlendState& b, uint8_t* src, uint8_t* mul) {
    // With SrcAlpha and OneMinusSrcAlpha, a channel of 1 at alpha 0.25 gives src 64 and mul 191.
    // Over a target byte of 100 the row loops then make 75 + 64 = 139, the rounded value of 63.75
    // + 75.
    const float ch[4] = {c.r, c.g, c.b, c.a};
    for (int k = 0; k < 3; ++k) {
        src[k] = PaintBlendByte(ch[k] * PaintBlendFactorValue(b.src, ch[k], c.a));
        mul[k] = PaintBlendByte(PaintBlendFactorValue(b.dst, ch[k], c.a));
    }
    // The alpha channel passes its own value as the source channel, so SrcColor and SrcAlpha mean
    // the same thing here.
    src[3] = PaintBlendByte(c.a * PaintBlendFactorValue(b.srcAlpha, c.a, c.a));
    mul[3] = PaintBlendByte(PaintBlendFactorValue(b.dstAlpha, c.a, c.a));
}

}  // namespace

bool PaintBlend::SourceOnly(const BlendState& b) {
    return PaintBlendSourceFactor(b.src) && PaintBlendSourceFactor(b.dst) && PaintBlendSourceFactor(b.srcAlpha) &&
           PaintBlendSourceFactor(b.dstAlpha);
}

namespace {

// Continues at byte `i`, where the vector loops stopped, with `dst`, `src` and `mul` still
// pointing at the start of the row.
void PaintBlendRowScalar(uint8_t* dst, const uint8_t* src, const uint8_t* mul, int i, int bytes) {
    for (; i < bytes; ++i) {
        // Divides by 255 with rounding but without a division: 200 * 128 + 128 = 25728, plus 25728
        // >> 8 = 100, shifted down gives 100, where the exact quotient is 100.39. The largest sum,
        // 65153 + 254 = 65407, still fits 16 bits, which the vector versions rely on.
        unsigned t = static_cast<unsigned>(dst[i]) * mul[i] + 128;
        unsigned v = ((t + (t >> 8)) >> 8) + src[i];
        dst[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
    }
}

// Handles whole blocks of 16 bytes and returns how many bytes it did. Without SSE2 that is 0 and
// the scalar loop does the entire row.
int PaintBlendRowSse2(uint8_t* dst, const uint8_t* src, const uint8_t* mul, int bytes) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    for (; i + 16 <= bytes; i += 16) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mul + i));
        // Bytes are widened to 16 bits by interleaving with zero, since a product of two bytes
        // needs the full unsigned 16-bit range.
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(m, zero)), half);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(m, zero)), half);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        // The saturating byte add does the work of the scalar loop's cap at 255.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_adds_epu8(_mm_packus_epi16(lo, hi), s));
    }
#endif
    return i;
}

#if defined(PAINT_BLEND_WIDE)
// May only be called once the processor is known to have AVX2; elsewhere it would stop on an
// illegal instruction. Leaves up to 31 bytes to the caller.
__attribute__((target("avx2"))) int PaintBlendRowAvx2(uint8_t* dst, const uint8_t* src, const uint8_t* mul, int bytes) {
    int i = 0;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi16(128);
    for (; i + 32 <= bytes; i += 32) {
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mul + i));
        // Unpack and pack both work inside 128-bit lanes, so the bytes come back in their original
        // order and no permutation is needed. The same holds for the 512-bit loops.
        __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(m, zero)), half);
        __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(m, zero)), half);
        lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_adds_epu8(_mm256_packus_epi16(lo, hi), s));
    }
    return i;
}

// The same contract with blocks of 64 bytes: needs AVX-512BW and leaves up to 63 bytes for
// BlendRow to finish.
__attribute__((target("avx512bw"))) int PaintBlendRowAvx512(uint8_t* dst, const uint8_t* src, const uint8_t* mul, int bytes) {
    int i = 0;
    const __m512i zero = _mm512_setzero_si512();
    const __m512i half = _mm512_set1_epi16(128);
    for (; i + 64 <= bytes; i += 64) {
        __m512i d = _mm512_loadu_si512(dst + i);
        __m512i s = _mm512_loadu_si512(src + i);
        __m512i m = _mm512_loadu_si512(mul + i);
        __m512i lo = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(d, zero), _mm512_unpacklo_epi8(m, zero)), half);
        __m512i hi = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpackhi_epi8(d, zero), _mm512_unpackhi_epi8(m, zero)), half);
        lo = _mm512_srli_epi16(_mm512_add_epi16(lo, _mm512_srli_epi16(lo, 8)), 8);
        hi = _mm512_srli_epi16(_mm512_add_epi16(hi, _mm512_srli_epi16(hi, 8)), 8);
        _mm512_storeu_si512(dst + i, _mm512_adds_epu8(_mm512_packus_epi16(lo, hi), s));
    }
    return i;
}
#endif

#if defined(PAINT_BLEND_WIDE)
// Whole rectangles in one call: rows of `bytes`, tails by masked loads and stores.
__attribute__((target("avx512bw"))) void PaintBlendRectAvx512(uint8_t* dst, size_t dstStride, const uint8_t* src, const uint8_t* mul,
                                                              size_t srcStride, int bytes, int rows) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i half = _mm512_set1_epi16(128);
    const int tail = bytes & 63;
    // The test for a zero tail avoids a shift by 64, which is undefined. For 100 bytes the tail is
    // 36 and the low 36 bits are set.
    const __mmask64 tailMask = tail ? (~0ull >> (64 - tail)) : 0;
    for (int r = 0; r < rows; ++r, dst += dstStride, src += srcStride, mul += srcStride) {
        // Full blocks run first, then one partial block if there is a tail: 100 bytes take i = 0
        // in full and i = 64 masked, 128 bytes take two full blocks, and 20 bytes only the masked
        // one.
        for (int i = 0; i <= bytes - 64 || (tail && i < bytes); i += 64) {
            const bool full = i + 64 <= bytes;
            const __mmask64 k = full ? ~0ull : tailMask;
            // Bytes outside the mask are neither read nor written, so the last block cannot touch
            // memory past the row or change the pixels to its right.
            __m512i d = _mm512_maskz_loadu_epi8(k, dst + i);
            __m512i s = _mm512_maskz_loadu_epi8(k, src + i);
            __m512i m = _mm512_maskz_loadu_epi8(k, mul + i);
            __m512i lo = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(d, zero), _mm512_unpacklo_epi8(m, zero)), half);
            __m512i hi = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpackhi_epi8(d, zero), _mm512_unpackhi_epi8(m, zero)), half);
            lo = _mm512_srli_epi16(_mm512_add_epi16(lo, _mm512_srli_epi16(lo, 8)), 8);
            hi = _mm512_srli_epi16(_mm512_add_epi16(hi, _mm512_srli_epi16(hi, 8)), 8);
            _mm512_mask_storeu_epi8(dst + i, k, _mm512_adds_epu8(_mm512_packus_epi16(lo, hi), s));
        }
    }
}
#endif

using PaintBlendRowFn = int (*)(uint8_t*, const uint8_t*, const uint8_t*, int);
using PaintBlendRectFn = void (*)(uint8_t*, size_t, const uint8_t*, const uint8_t*, size_t, int, int);

// Used where AVX-512BW is absent; BlendRow then still chooses between AVX2 and SSE2 for each row.
void PaintBlendRectRows(uint8_t* dst, size_t dstStride, const uint8_t* src, const uint8_t* mul, size_t srcStride, int bytes, int rows) {
    for (int r = 0; r < rows; ++r, dst += dstStride, src += srcStride, mul += srcStride) PaintBlend::BlendRow(dst, src, mul, bytes);
}

PaintBlendRectFn PaintBlendPickRect() {
#if defined(PAINT_BLEND_WIDE)
    // Fills in the processor data that the support test reads, which matters if a blend runs
    // before the static constructors have finished.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw")) return &PaintBlendRectAvx512;
#endif
    return &PaintBlendRectRows;
}

// The widest row loop this processor runs, chosen once.
PaintBlendRowFn PaintBlendPickRow() {
#if defined(PAINT_BLEND_WIDE)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw")) return &PaintBlendRowAvx512;
    if (__builtin_cpu_supports("avx2")) return &PaintBlendRowAvx2;
#endif
    return &PaintBlendRowSse2;
}

}  // namespace

void PaintBlend::BlendRow(uint8_t* dst, const uint8_t* src, const uint8_t* mul, int bytes) {
    // A function-local static is initialised once even when several threads arrive together.
    static const PaintBlendRowFn wide = PaintBlendPickRow();
    int i = wide(dst, src, mul, bytes);
    // Each loop takes what the wider one left. With AVX2, 116 bytes split into 96, then 16, then 4
    // for the scalar loop. If SSE2 was already the widest, this second call finds fewer than 16
    // bytes and returns 0.
    i += PaintBlendRowSse2(dst + i, src + i, mul + i, bytes - i);
    PaintBlendRowScalar(dst, src, mul, i, bytes);
}

void PaintBlend::BlendRect(uint8_t* dst, size_t dstStride, const uint8_t* src, const uint8_t* mul, size_t srcStride, int bytes,
                           int rows) {
    static const PaintBlendRectFn rect = PaintBlendPickRect();
    // The rectangle loops assume a positive size; an empty one ends here.
    if (bytes > 0 && rows > 0) rect(dst, dstStride, src, mul, srcStride, bytes, rows);
}

// Goes through floats and the full equation, so it serves any blend state, at a far higher cost
// per pixel than the row loops.
void PaintBlend::BlendPixel(uint8_t* p, const Color& s, const BlendState& b) {
    const float k = 1.f / 255.f;
    Color d(p[0] * k, p[1] * k, p[2] * k, p[3] * k);
    Color o = engine::SoftRaster::Blend(s, d, b);
    p[0] = PaintBlendByte(o.r);
    p[1] = PaintBlendByte(o.g);
    p[2] = PaintBlendByte(o.b);
    p[3] = PaintBlendByte(o.a);
}

bool PaintBlend::StampMatches(const PaintStamp& s, const engine::Texture* pen, const engine::Texture* mask, int w, int h,
                              const Color& tint, float alphaScale, float cutoff, const BlendState& blend) {
    // Textures are compared by address and numbers for exact equality, so the smallest change of a
    // size, colour or alpha leads to a new stamp.
    return s.pen == pen && s.mask == mask && s.width == w && s.height == h && s.tint.r == tint.r && s.tint.g == tint.g && s.tint.b == tint.b && s.tint.a == tint.a && s.alphaScale == alphaScale &&
           s.cutoff == cutoff && s.blend == blend;
}

void PaintBlend::BuildStamp(PaintStamp& out, const engine::Texture* pen, const engine::Texture* mask, int w, int h,
                            const Color& tint, float alphaScale, float cutoff, const BlendState& blend) {
    out.pen = pen;
    out.mask = mask;
    out.tint = tint;
    out.alphaScale = alphaScale;
    out.cutoff = cutoff;
    out.width = std::max(0, w);
    out.height = std::max(0, h);
    out.blend = blend;
    // Decides which representation is filled: `colour` for general factors, `src` and `mul`
    // otherwise. The other stays empty.
    out.general = !SourceOnly(blend);
    const size_t n = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
    // The starting values src 0 and mul 255 reproduce the target byte exactly, so a pixel that the
    // loop skips is already a no-op.
    out.src.assign(out.general ? 0 : n * 4, 0);
    out.mul.assign(out.general ? 0 : n * 4, 255);
    out.colour.assign(out.general ? n : 0, Color::Clear());
    // A texture without pixels is treated like a missing one: a white pen, or no mask.
    const bool hasPen = pen && !pen->Pixels().Empty();
    const bool hasMask = mask && !mask->Pixels().Empty();
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Stamp rows run from the top; texture v grows upwards.
            Color c = hasPen ? pen->GetPixelBilinear((x + 0.5f) / out.width, 1.f - (y + 0.5f) / out.height) : Color::White();
            // Tint, alpha scale and mask are all applied before the cutoff test, so a pixel that
            // is opaque in the pen can still be discarded through any of them.
            c = c * tint;
            c.a *= alphaScale;
            if (hasMask) c.a *= mask->GetPixelBilinear((x + 0.5f) / out.width, 1.f - (y + 0.5f) / out.height).a;
            const size_t i = static_cast<size_t>(y) * out.width + x;
            if (out.general) {
                out.colour[i] = c.a > cutoff ? c : Color::Clear();
                continue;
            }
            if (c.a <= cutoff) continue;  // discarded: src 0, mul 255
            PaintBlendTerms(c, blend, &out.src[i * 4], &out.mul[i * 4]);
        }
    }
}

PixelRect PaintBlend::Stamp(engine::Bitmap& target, const PaintStamp& s, int x, int y) {
    // Clipping keeps the stamp's own offset: a 10-wide stamp at x = -3 gives r.x = 0, r.w = 7 and
    // sx = 3, so reading starts at its fourth column.
    PixelRect r = PixelRect{x, y, s.width, s.height}.Intersect({0, 0, target.Width(), target.Height()});
    if (r.Empty() || s.Empty()) return {};
    const int sx = r.x - x;
    if (!s.general) {
        const size_t off = static_cast<size_t>(r.y - y) * s.width + sx;
        BlendRect(target.Row(r.y) + static_cast<size_t>(r.x) * 4, static_cast<size_t>(target.Width()) * 4, &s.src[off * 4], &s.mul[off * 4],
                  static_cast<size_t>(s.width) * 4, r.w * 4, r.h);
        return r;
    }
    for (int row = r.y; row < r.y + r.h; ++row) {
        const size_t off = (static_cast<size_t>(row - y) * s.width + sx);
        uint8_t* d = target.Row(row) + static_cast<size_t>(r.x) * 4;
        if (!s.general) {
            BlendRow(d, &s.src[off * 4], &s.mul[off * 4], r.w * 4);
        } else {
            for (int k = 0; k < r.w; ++k)
                if (s.colour[off + k].a > 0 || s.blend.src != BlendFactor::SrcAlpha) BlendPixel(d + k * 4, s.colour[off + k], s.blend);
        }
    }
    return r;
}

PixelRect PaintBlend::Capsule(engine::Bitmap& target, engine::Vector2 a, engine::Vector2 b, float r, const Color& c,
                              const BlendState& blend) {
    // Written as a negated comparison so that a NaN radius is refused too. The end points must be
    // finite because they are converted to int below.
    if (!(r > 0) || !std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return {};
    // The box around both ends, grown by the radius and clipped to the picture, limits the pixels
    // tested.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - r)));
    const int x1 = std::min(target.Width() - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + r)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - r)));
    const int y1 = std::min(target.Height() - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + r)));
    if (x0 > x1 || y0 > y1) return {};
    const bool sourceOnly = SourceOnly(blend);
    uint8_t src[4], mul[4];
    if (sourceOnly) PaintBlendTerms(c, blend, src, mul);
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    const float r2 = r * r;
    // The bounds start inverted, so the first painted row replaces them and a stroke that paints
    // nothing can be told apart at the end.
    int tx0 = x1 + 1, tx1 = -1, ty0 = y1 + 1, ty1 = -1;
    for (int y = y0; y <= y1; ++y) {
        const float py = y + 0.5f;
        uint8_t* row = target.Row(y);
        int first = -1, last = -2;
        for (int x = x0; x <= x1; ++x) {
            const float px = x + 0.5f;
            // Projects the pixel centre onto the segment; clamping t to 0..1 makes the caps round.
            // From (2, 2) to (6, 2) with r = 1, centre (6.5, 1.5) gives t = 1.125, clamped to 1,
            // and a squared distance of 0.5, so it is painted. When both ends coincide t is 0 and
            // the stroke is a disc.
            float t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0.f;
            t = std::clamp(t, 0.f, 1.f);
            const float ex = a.x + t * dx - px, ey = a.y + t * dy - py;
            if (ex * ex + ey * ey > r2) {
                if (first >= 0) break;  // the shape is convex: its row is one span
                continue;
            }
            if (first < 0) first = x;
            last = x;
            uint8_t* p = row + static_cast<size_t>(x) * 4;
            if (sourceOnly) {
                for (int k = 0; k < 4; ++k) {
                    // The same rounding as PaintBlendRowScalar, so a stroke and a stamp of equal
                    // colour leave equal bytes.
                    unsigned v = static_cast<unsigned>(p[k]) * mul[k] + 128;
                    v = ((v + (v >> 8)) >> 8) + src[k];
                    p[k] = static_cast<uint8_t>(v > 255 ? 255 : v);
                }
            } else {
                BlendPixel(p, c, blend);
            }
        }
        if (first >= 0) {
            tx0 = std::min(tx0, first);
            tx1 = std::max(tx1, last);
            ty0 = std::min(ty0, y);
            ty1 = std::max(ty1, y);
        }
    }
    // Happens when no pixel centre lies in the shape, for instance a disc of radius 0.2 on a pixel
    // corner.
    if (tx1 < tx0) return {};
    return {tx0, ty0, tx1 - tx0 + 1, ty1 - ty0 + 1};
}

void PaintBlend::CoverageMix(uint8_t* out, const uint8_t* from, const uint8_t* to, int t) {
    // Keeps both weights non-negative, which the rounding and the zero test below depend on.
    t = t < 0 ? 0 : t > 255 ? 255 : t;
    const int wf = from[3] * (255 - t), wt = to[3] * t;  // premultiplying weights
    const int total = wf + wt;
    // Nothing visible on either side: returns clear and avoids dividing by zero.
    if (total == 0) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    // Mixed in a temporary because `out` may be one of the inputs. From a clear pixel to red 200
    // at alpha 255 with t = 128, the weights are 0 and 32640: red stays 200 and alpha becomes 128.
    uint8_t mixed[4];
    for (int c = 0; c < 3; ++c) mixed[c] = static_cast<uint8_t>((from[c] * wf + to[c] * wt + total / 2) / total);
    mixed[3] = static_cast<uint8_t>((total + 127) / 255);
    for (int c = 0; c < 4; ++c) out[c] = mixed[c];
}

#pragma once
// Span routines of the software rasteriser: a row of source pixels combined with a row of the
// target, one routine per blend state chosen once per draw call. Pixels are 8-bit RGBA in memory
// order (R first), read as little-endian 32-bit words. Every routine works in integers, so its
// vector and scalar forms give the same bytes.
#include <cstdint>

#include "engine/render/BlendState.h"
#include "engine/render/soft/SoftCpu.h"

namespace engine::soft {

struct BlendProgram;
using BlendSpanFn = void (*)(uint32_t* dst, const uint32_t* src, int n, const BlendProgram& program);

// A blend state made ready for drawing. Blend factors of the general routine are sums of terms
// over the channel values (0..255): k1 * 255 + ks * src + kd * dst + ksa * srcAlpha + kda * dstAlpha,
// or min(srcAlpha, 255 - dstAlpha) where `saturate` is set; one set of terms per channel.
struct BlendProgram {
    BlendSpanFn span = nullptr;
    const char* name = "";
    alignas(16) int16_t srcTerms[5][8] = {};  // k1, ks, kd, ksa, kda; lanes r g b a r g b a
    alignas(16) int16_t dstTerms[5][8] = {};
    alignas(16) uint16_t srcSaturate[8] = {};  // 0xffff where the factor is the saturated alpha
    alignas(16) uint16_t dstSaturate[8] = {};
};

class SoftBlend {
public:
    // The routine for a blend state: the common states get routines of their own (opaque,
    // alpha, premultiplied alpha, additive, multiply, erase), every other factor pair the
    // general one. `simd`: the widest vector form to use (every form gives the same bytes).
    static BlendProgram Compile(const BlendState& blend, SoftSimd simd = SoftCpu::Level());
    // The general routine for any state (tests compare the special routines with it).
    static BlendProgram CompileGeneral(const BlendState& blend, SoftSimd simd = SoftCpu::Level());
};

// Rounded x / 255 for 0 <= x <= 65025 + 255.
inline uint32_t Div255(uint32_t x) { return ((x + 128) * 257) >> 16; }

inline uint32_t PackRgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

}  // namespace engine::soft

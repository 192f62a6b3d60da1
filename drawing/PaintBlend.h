#pragma once
// The painting kernels: pen stamps, vector strokes and masked layer composites blended into
// CPU RGBA rows (rows from the top) with the blend factors that the materials carry.
//
// A pen stamp is prepared once per size, colour and blend: for factors that depend on the
// source only (Zero, One, SrcColor, OneMinusSrcColor, SrcAlpha, OneMinusSrcAlpha, the ones the
// painter uses) every byte becomes  out = sat(src + dst * mul / 255)  with the source term
// and the multiplier precomputed per byte, a loop of 16 bytes per step. Other factors take a
// per-pixel path with the full blend equation. See docs/painting.md for what each material
// property means here.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"
#include "engine/render/BlendState.h"
#include "engine/render/Texture.h"

class PaintStamp {
public:
    int width = 0, height = 0;
    // Source-only factors: per byte source term and destination multiplier (0..255).
    std::vector<uint8_t> src, mul;
    // Other factors: the source colour per pixel, blended with the full equation.
    std::vector<engine::Color> colour;
    bool general = false;
    engine::BlendState blend;
    // What it was built from (a cache key).
    const engine::Texture* pen = nullptr;
    const engine::Texture* mask = nullptr;
    engine::Color tint;
    float alphaScale = 1, cutoff = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
};

class PaintBlend {
public:
    // True when both factors of colour and alpha depend on the source alone.
    static bool SourceOnly(const engine::BlendState& b);
    // The pen texture (white without one) resampled to w x h, times `tint`, its alpha times
    // `alphaScale`; source alpha at or below `cutoff` leaves the target untouched.
    // With a mask texture its alpha (over the same stamp square) multiplies the source alpha.
    static void BuildStamp(PaintStamp& out, const engine::Texture* pen, const engine::Texture* mask, int w, int h,
                           const engine::Color& tint, float alphaScale, float cutoff, const engine::BlendState& blend);
    // True when `s` was built from these arguments.
    static bool StampMatches(const PaintStamp& s, const engine::Texture* pen, const engine::Texture* mask, int w, int h,
                             const engine::Color& tint, float alphaScale, float cutoff, const engine::BlendState& blend);
    // Blends the stamp with its top-left corner at pixel (x, y); clipped. Returns the touched
    // rectangle.
    static engine::PixelRect Stamp(engine::Bitmap& target, const PaintStamp& s, int x, int y);
    // A round-capped stroke of radius r from a to b (pixels), one uniform colour; each pixel
    // whose centre lies within r of the segment is blended once.
    static engine::PixelRect Capsule(engine::Bitmap& target, engine::Vector2 a, engine::Vector2 b, float r,
                                     const engine::Color& c, const engine::BlendState& blend);
    // One row: dst = sat(src + dst * mul / 255) over `bytes` bytes.
    static void BlendRow(uint8_t* dst, const uint8_t* src, const uint8_t* mul, int bytes);
    // The same over `rows` rows of two pictures with their own strides (bytes).
    static void BlendRect(uint8_t* dst, size_t dstStride, const uint8_t* src, const uint8_t* mul, size_t srcStride, int bytes, int rows);
    // Blends `colour` over dst with full factors (channels 0..1), written back as bytes.
    static void BlendPixel(uint8_t* dst, const engine::Color& colour, const engine::BlendState& blend);
    // The coverage step of canvases: out = from + (to - from) * t / 255 on premultiplied
    // colours, stored straight (a soft edge over a transparent pixel keeps its colour instead
    // of darkening toward black). `out` may be `from` or `to`.
    static void CoverageMix(uint8_t* out, const uint8_t* from, const uint8_t* to, int t);
};

#pragma once
// Triangle drawing on the CPU into a Bitmap: textured, vertex-coloured, any blend factors,
// clipped to a rectangle. Render textures are drawn into with it, and masked sprites are
// composed with it, so both look the same on every render device. It draws through the
// software rasteriser's coverage, sampling and blend routines (engine/render/soft), on the
// calling thread.
#include <span>

#include "engine/core/Math.h"
#include "engine/render/BlendState.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

struct RasterVertex {
    float x = 0, y = 0;  // pixels, origin top left
    float u = 0, v = 0;  // texture coordinates, origin bottom left
    Color color = Color::White();
};

// Extra per-pixel coverage (0..1) at a pixel centre, e.g. a sprite mask.
struct RasterMask {
    float (*coverage)(const void* context, float x, float y) = nullptr;
    const void* context = nullptr;
};

class SoftRaster {
public:
    // Draws indexed triangles (three indices each; indices out of range skip the triangle).
    // Returns the rectangle of pixels touched.
    static PixelRect DrawTriangles(Bitmap& target, const PixelRect& clip, const Texture* texture,
                                   std::span<const RasterVertex> vertices, std::span<const int> indices,
                                   const BlendState& blend, bool bilinear = true, const RasterMask* mask = nullptr);
    // The same with vertices as render devices take them (texture coordinates from the top left).
    static PixelRect DrawTriangles(Bitmap& target, const PixelRect& clip, const Texture* texture,
                                   std::span<const DrawVertex> vertices, std::span<const int> indices,
                                   const BlendState& blend, bool bilinear = true, const RasterMask* mask = nullptr);
    // A textured rectangle (pixel rectangle dst, texture coordinates uv as x, y, width, height).
    static PixelRect DrawRect(Bitmap& target, const PixelRect& clip, const Texture* texture, const Rect& dst, const Rect& uv,
                              const Color& tint, const BlendState& blend, bool bilinear = true);
    // Sets every pixel of `rect` (no blending).
    static PixelRect Fill(Bitmap& target, const PixelRect& rect, const Color& c);
    // Copies `source` scaled onto the whole target (no blending).
    static void CopyScaled(Bitmap& target, const Bitmap& source);
    // One colour blended over another with the given factors (channels 0..1): the formula the
    // blend routines compute in integers.
    static Color Blend(const Color& src, const Color& dst, const BlendState& blend);
};

}  // namespace engine

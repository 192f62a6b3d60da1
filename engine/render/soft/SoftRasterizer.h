#pragma once
// The software rasteriser's drawing: draw calls are checked and split into primitives on the
// calling thread (axis-aligned textured quads, other quads whose two triangles share one
// affine mapping, and general triangles), then drawn band by band
// of target rows, each band by one worker. A pixel's value depends only on the primitives
// that cover it and their order, never on where a band starts, so the picture is the same
// whatever the number of workers.
//
// Coverage uses edge functions in fixed point (1/256 pixel) with a top-left rule: a pixel
// belongs to a primitive when its centre lies inside, and a centre on a shared edge goes to
// exactly one of the two triangles. Texture coordinates use the clamp-to-edge rule.
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/render/soft/SoftBlend.h"

namespace engine::soft {

// A picture to draw into, or to sample from (rows from the top).
struct SoftImage {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
};

struct SoftPrim {
    // Vertex numbers: a triangle's three; an axis-aligned quad's corners top left, top right,
    // bottom right, bottom left; a convex quad's four in order around it.
    uint32_t v[4] = {};
    int y0 = 0, y1 = 0;  // target rows it may touch, [y0, y1), inside the call's clip
    bool quad = false;    // axis-aligned quad
    bool convex4 = false;  // two triangles of one affine mapping making a convex quad (rotated sprites)
};

// Called with each row's source pixels just before they are blended (x0, y: the row's first
// target pixel); it may change them, e.g. scale their alpha by a mask's coverage.
struct SoftRowHook {
    void (*fn)(const void* context, int x0, int y, int n, uint32_t* px) = nullptr;
    const void* context = nullptr;
};

// One call as queued: a clear, or triangles of one texture and blend state.
struct SoftCall {
    bool clear = false;
    uint32_t clearColor = 0;
    const Texture* texture = nullptr;  // nullptr: vertex colours only
    BlendProgram blend;
    bool bilinear = true;
    PixelRect clip;  // inside the target
    uint32_t firstVertex = 0;
    uint32_t firstPrim = 0, primCount = 0;
    SoftRowHook rowHook;
    // As queued by the device, before its primitives are prepared: the call's vertices (from
    // firstVertex) and a run of its indices.
    uint32_t vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;
};

// A worker's buffers, grown on first use and kept.
struct SoftScratch {
    std::vector<uint32_t> span, fill;
    std::vector<int32_t> col0, col1;
    std::vector<uint8_t> colFrac;
};

class SoftRasterizer {
public:
    // Farthest a vertex may lie from the origin, in pixels; primitives beyond it are dropped.
    static constexpr float kGuard = 1 << 19;
    // Checks indexed triangles (bad indices, NaN or too far vertices, no area) and appends the
    // good ones as primitives, pairs that form an axis-aligned quad as one. Returns the number
    // of primitives appended.
    static int Prepare(const DrawVertex* vertices, int vertexCount, const int* indices, int indexCount,
                       const PixelRect& clip, std::vector<SoftPrim>& out);
    // Draws rows [band0, band1) of one call.
    static void DrawBand(const SoftImage& target, const SoftCall& call, const SoftImage& texture,
                         const DrawVertex* vertices, const SoftPrim* prims, int band0, int band1, SoftScratch& scratch);
};

}  // namespace engine::soft

#pragma once
// What one camera (or the screen overlay) draws this frame: vertices in target pixels and
// draw items with their sort keys. Reused frame after frame, so steady frames allocate nothing.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/BlendState.h"
#include "engine/render/Texture.h"

namespace engine {

class MaskSet;

// One vertex as the render device takes it: position in target pixels (origin top left),
// 8-bit colour, texture coordinates with the origin at the top left.
struct DrawVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

enum class MaskInteraction : int { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

struct DrawItem {
    Texture* texture = nullptr;  // nullptr: plain colour
    BlendState blend;
    bool bilinear = true;
    // Sort keys: layer, order, opaque queue first, then far to near, then submission order.
    int layer = 0;
    int order = 0;
    int queue = 3000;
    float distance = 0;
    uint32_t sequence = 0;
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;  // indices are relative to firstVertex
    bool clipped = false;
    PixelRect clip;  // target pixels, origin top left
    MaskInteraction mask = MaskInteraction::None;
};

class DrawList {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
        items.clear();
        sequence_ = 0;
    }
    // Starts an item; append its vertices and indices, then call End.
    DrawItem& Begin(Texture* texture, const BlendState& blend, int layer, int order, float distance, int queue = 3000);
    void End(DrawItem& item);
    // A quad from four vertices in order (two triangles 0-1-2, 0-2-3).
    void AddQuad(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d);
    void Sort();

    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    std::vector<DrawItem> items;

private:
    uint32_t sequence_ = 0;
};

// Colour to device bytes (clamped).
inline void SetVertexColor(DrawVertex& v, const Color& c) {
    auto b = [](float x) { return static_cast<uint8_t>((x < 0 ? 0 : x > 1 ? 1 : x) * 255.f + 0.5f); };
    v.r = b(c.r);
    v.g = b(c.g);
    v.b = b(c.b);
    v.a = b(c.a);
}

}  // namespace engine

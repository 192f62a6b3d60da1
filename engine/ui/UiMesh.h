#pragma once
// Geometry of one graphic in its rectangle's local units (texture v grows upwards).
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<int> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Rectangle r with texture rectangle uv (x, y, width, height).
    void AddQuad(const Rect& r, const Rect& uv, const Color& c) {
        int b = static_cast<int>(vertices.size());
        vertices.push_back({{r.x, r.y}, {uv.x, uv.y}, c});
        vertices.push_back({{r.x, r.yMax()}, {uv.x, uv.yMax()}, c});
        vertices.push_back({{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, c});
        vertices.push_back({{r.xMax(), r.y}, {uv.xMax(), uv.y}, c});
        int q[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        indices.insert(indices.end(), q, q + 6);
    }
};

}  // namespace engine

#pragma once
// The triangles a posed skeleton draws, in skeleton space, in draw order: one part per run of
// slots that share a texture and a blend. Buffers are kept between builds, so steady frames
// allocate nothing.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/BlendState.h"

namespace engine {
class Texture;
}

namespace engine::skeletal {

class Skeleton;

struct SkelMeshPart {
    Texture* texture = nullptr;
    BlendState blend;
    bool linear = true;
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;  // indices are relative to firstVertex
};

struct SkelMeshVertex {
    float x, y;  // skeleton space
    float u, v;  // texture coordinates, origin top left
    Color color;
};

class SkeletonMesh {
public:
    // `tint` multiplies the skeleton's, slots' and attachments' colours.
    void Build(const Skeleton& skeleton, const Color& tint);
    void Clear();

    std::vector<SkelMeshVertex> vertices;
    std::vector<int> indices;
    std::vector<SkelMeshPart> parts;

private:
    std::vector<float> world_;
};

}  // namespace engine::skeletal

#pragma once
// What a slot shows: a region attachment (a textured rectangle placed on the slot's bone) or a
// mesh attachment (textured triangles whose vertices sit on the slot's bone or are weighted
// over several bones). Attachments are shared by skins; a slot holds the one it shows.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/skeletal/Atlas.h"

namespace engine::skeletal {

class Bone;
class Skeleton;
class Slot;

enum class AttachmentType { Region, Mesh };

class Attachment {
public:
    explicit Attachment(AttachmentType type) : type_(type) {}
    virtual ~Attachment() = default;
    AttachmentType Type() const { return type_; }
    virtual std::shared_ptr<Attachment> Copy() const = 0;
    // Picture texture coordinates from the region (after the region changed).
    virtual void UpdateUVs() = 0;
    // Number of vertices written by ComputeWorldVertices.
    virtual int WorldVertexCount() const = 0;

    std::string name;
    std::shared_ptr<AtlasRegion> region;
    Color color = Color::White();

private:
    AttachmentType type_;
};

class RegionAttachment : public Attachment {
public:
    RegionAttachment() : Attachment(AttachmentType::Region) {}
    std::shared_ptr<Attachment> Copy() const override { return std::make_shared<RegionAttachment>(*this); }
    void UpdateUVs() override;
    int WorldVertexCount() const override { return 4; }
    // Corner positions on the bone from placement, size and the region's trim.
    void UpdateOffsets();
    // Four corners (bottom left, top left, top right, bottom right) as x, y pairs.
    void ComputeWorldVertices(const Bone& bone, float* out) const;

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    float offsets[8] = {};
    float uvs[8] = {};
    static constexpr int kTriangles[6] = {0, 1, 2, 0, 2, 3};
};

class MeshAttachment : public Attachment {
public:
    MeshAttachment() : Attachment(AttachmentType::Mesh) {}
    std::shared_ptr<Attachment> Copy() const override { return std::make_shared<MeshAttachment>(*this); }
    void UpdateUVs() override;
    int WorldVertexCount() const override { return vertexCount; }
    bool IsWeighted() const { return !bones.empty(); }
    // vertexCount positions as x, y pairs: on the slot's bone, or the weighted sum of the
    // vertex's bones.
    void ComputeWorldVertices(const Skeleton& skeleton, const Slot& slot, float* out) const;

    int vertexCount = 0;
    std::vector<float> regionUVs;  // per vertex: picture coordinates 0..1, origin top left
    std::vector<float> uvs;        // per vertex: texture coordinates (from the region)
    std::vector<uint16_t> triangles;
    // Unweighted: x, y per vertex. Weighted: for each vertex, for each of its bones, x, y, weight.
    std::vector<float> vertices;
    // Weighted only: for each vertex its bone count, then that many bone indices.
    std::vector<int> bones;
};

}  // namespace engine::skeletal

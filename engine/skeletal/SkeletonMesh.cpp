/*
 * Flattens a posed skeleton into shared vertex, index and part buffers. Build walks the draw
 * order, lets each visible attachment compute its positions into a scratch buffer, then appends
 * them to the last part or opens a new one. Parts only hold ranges into the other two buffers, so
 * all three must be read from the same build.
 */
#include "engine/skeletal/SkeletonMesh.h"

#include "engine/skeletal/Skeleton.h"

namespace engine::skeletal {

void SkeletonMesh::Clear() {
    vertices.clear();
    indices.clear();
    parts.clear();
}

void SkeletonMesh::Build(const Skeleton& sk, const Color& tint) {
    Clear();
    Color base = sk.color * tint;
    const auto& slots = sk.Slots();
    const auto& bones = sk.Bones();
    for (int slotIndex : sk.DrawOrder()) {
        const Slot& slot = slots[static_cast<size_t>(slotIndex)];
        const Attachment* att = slot.attachment.get();
        if (!att || !att->region || !att->region->page) continue;
        Color c = base * slot.color * att->color;
        // Fully transparent slots are dropped before any vertex work.
        if (c.a <= 0) continue;
        int n = att->WorldVertexCount();
        if (n <= 0) continue;
        // The scratch buffer only grows, so it may hold leftovers from a larger attachment; just
        // the first 2 * n floats count.
        if (world_.size() < static_cast<size_t>(2 * n)) world_.resize(static_cast<size_t>(2 * n));
        const float* uvs;
        const int* tris;
        int triCount;
        const uint16_t* meshTris = nullptr;
        if (att->Type() == AttachmentType::Region) {
            auto* r = static_cast<const RegionAttachment*>(att);
            r->ComputeWorldVertices(bones[static_cast<size_t>(slot.boneIndex)], world_.data());
            uvs = r->uvs;
            tris = RegionAttachment::kTriangles;
            triCount = 6;
        } else {
            auto* m = static_cast<const MeshAttachment*>(att);
            // The copy below reads two floats per vertex from uvs, so a mesh with too few is
            // skipped rather than read past its end.
            if (m->uvs.size() < static_cast<size_t>(2 * n)) continue;
            m->ComputeWorldVertices(sk, slot, world_.data());
            uvs = m->uvs.data();
            tris = nullptr;
            meshTris = m->triangles.data();
            triCount = static_cast<int>(m->triangles.size());
        }
        Texture* tex = att->region->page->DrawTexture();
        BlendState blend = BlendOf(slot.data->blend);
        bool linear = att->region->page->linear;
        // Only the last part is compared, since joining an earlier one would break the draw order:
        // textures A, B, A give three parts.
        if (parts.empty() || parts.back().texture != tex || !(parts.back().blend == blend) || parts.back().linear != linear) {
            SkelMeshPart p;
            p.texture = tex;
            p.blend = blend;
            p.linear = linear;
            p.firstVertex = static_cast<uint32_t>(vertices.size());
            p.firstIndex = static_cast<uint32_t>(indices.size());
            parts.push_back(p);
        }
        SkelMeshPart& part = parts.back();
        // Attachment indices start at 0, so they are shifted by the vertices already in the part:
        // after a 4-vertex attachment, the next one's index 2 becomes 6.
        int offset = static_cast<int>(part.vertexCount);
        for (int i = 0; i < n; ++i)
            vertices.push_back({world_[2 * i], world_[2 * i + 1], uvs[2 * i], uvs[2 * i + 1], c});
        for (int k = 0; k < triCount; ++k) indices.push_back(offset + (tris ? tris[k] : static_cast<int>(meshTris[k])));
        part.vertexCount += static_cast<uint32_t>(n);
        part.indexCount += static_cast<uint32_t>(triCount);
    }
}

}  // namespace engine::skeletal

/*
 * Computes where attachment vertices lie in the world and which texture coordinates they carry. A
 * region caches its corners relative to the bone in UpdateOffsets, so that each pose needs only
 * the bone's transform; a mesh transforms its vertices directly, through one bone or a weighted
 * set. The caches are not refreshed here when placement or region change: UpdateOffsets and
 * UpdateUVs must be called.
 */
#include "engine/skeletal/Attachment.h"

#include <cmath>

#include "engine/skeletal/Skeleton.h"

namespace engine::skeletal {

void RegionAttachment::UpdateUVs() {
    // Same corner order as in UpdateOffsets. Picture v runs downwards, so the bottom corners have
    // v = 1.
    static const float corners[8] = {0, 1, 0, 0, 1, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        if (region) region->Map(corners[2 * i], corners[2 * i + 1], uvs[2 * i], uvs[2 * i + 1]);
        else {
            uvs[2 * i] = corners[2 * i];
            uvs[2 * i + 1] = corners[2 * i + 1];
        }
    }
}

void RegionAttachment::UpdateOffsets() {
    float ow = region && region->originalWidth > 0 ? static_cast<float>(region->originalWidth) : 1.f;
    float oh = region && region->originalHeight > 0 ? static_cast<float>(region->originalHeight) : 1.f;
    float sw = region ? static_cast<float>(region->width) : ow, sh = region ? static_cast<float>(region->height) : oh;
    float ox = region ? region->offsetX : 0.f, oy = region ? region->offsetY : 0.f;
    // Units per original pixel. With width 100, originalWidth 50 and scaleX 1 this is 2; offsetX 5
    // and a stored width of 40 then give left = -50 + 10 = -40 and right = 40.
    float rsx = width / ow * scaleX, rsy = height / oh * scaleY;
    float left = -width / 2 * scaleX + ox * rsx, bottom = -height / 2 * scaleY + oy * rsy;
    float right = left + sw * rsx, top = bottom + sh * rsy;
    float rad = rotation * kDeg2Rad, c = std::cos(rad), s = std::sin(rad);
    const float local[8] = {left, bottom, left, top, right, top, right, bottom};
    for (int i = 0; i < 4; ++i) {
        float lx = local[2 * i], ly = local[2 * i + 1];
        // Scale is already in the corners, so rotation turns the scaled rectangle about its own
        // origin before x and y move it.
        offsets[2 * i] = lx * c - ly * s + x;
        offsets[2 * i + 1] = lx * s + ly * c + y;
    }
}

void RegionAttachment::ComputeWorldVertices(const Bone& bone, float* out) const {
    for (int i = 0; i < 4; ++i) {
        float lx = offsets[2 * i], ly = offsets[2 * i + 1];
        out[2 * i] = bone.a * lx + bone.b * ly + bone.worldX;
        out[2 * i + 1] = bone.c * lx + bone.d * ly + bone.worldY;
    }
}

void MeshAttachment::UpdateUVs() {
    uvs.resize(regionUVs.size());
    for (size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
        if (region) region->Map(regionUVs[i], regionUVs[i + 1], uvs[i], uvs[i + 1]);
        else {
            uvs[i] = regionUVs[i];
            uvs[i + 1] = regionUVs[i + 1];
        }
    }
}

void MeshAttachment::ComputeWorldVertices(const Skeleton& skeleton, const Slot& slot, float* out) const {
    const auto& skBones = skeleton.Bones();
    if (bones.empty()) {
        const Bone& bone = skBones[static_cast<size_t>(slot.boneIndex)];
        const float* v = vertices.data();
        for (int i = 0; i < vertexCount; ++i) {
            float lx = v[2 * i], ly = v[2 * i + 1];
            out[2 * i] = bone.a * lx + bone.b * ly + bone.worldX;
            out[2 * i + 1] = bone.c * lx + bone.d * ly + bone.worldY;
        }
        return;
    }
    // Both cursors only move forward: bones {2, 4, 7, 1, 4} gives the first vertex bones 4 and 7
    // (six floats of v) and the second bone 4 (three floats).
    const int* b = bones.data();
    const float* v = vertices.data();
    for (int i = 0; i < vertexCount; ++i) {
        int n = *b++;
        float wx = 0, wy = 0;
        for (int k = 0; k < n; ++k, v += 3) {
            const Bone& bone = skBones[static_cast<size_t>(*b++)];
            float lx = v[0], ly = v[1], w = v[2];
            // The sum is not divided by the total weight, so a vertex's weights need to add up to
            // 1.
            wx += (bone.a * lx + bone.b * ly + bone.worldX) * w;
            wy += (bone.c * lx + bone.d * ly + bone.worldY) * w;
        }
        out[2 * i] = wx;
        out[2 * i + 1] = wy;
    }
}

}  // namespace engine::skeletal

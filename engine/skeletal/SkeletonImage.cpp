/*
 * Draws a skeleton through the UI graphic interface. Creation initialises the skeleton instance,
 * and enabling or disabling adds it to or removes it from the skeletal system. The part methods
 * all read one mesh, which the instance caches for the frame, and part numbers index that mesh's
 * parts; numbers out of range give null, false or no geometry.
 */
#include "engine/skeletal/SkeletonImage.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/skeletal/SkeletalSystem.h"
#include "engine/skeletal/SkeletonReflect.h"

namespace engine::skeletal {

void SkeletonImage::OnCreate() {
    Graphic::OnCreate();
    // Set before initialising, because from here on SetData re-initialises at once instead of only
    // storing the reference.
    instance_.created = true;
    instance_.Initialize();
}

void SkeletonImage::OnEnable() { SkeletalSystem::Get().Add(this); }
void SkeletonImage::OnDisable() { SkeletalSystem::Get().Remove(this); }

const SkeletonMesh& SkeletonImage::Mesh() { return instance_.Mesh(Color::White()); }

Texture* SkeletonImage::MainTexture() const {
    Skeleton* s = instance_.GetSkeleton();
    if (s && !s->Data().pages.empty()) return s->Data().pages.front()->DrawTexture();
    return Graphic::MainTexture();
}

void SkeletonImage::PopulateMesh(UiMesh& mesh) { PopulatePart(0, mesh); }

int SkeletonImage::PartCount() { return static_cast<int>(Mesh().parts.size()); }

Texture* SkeletonImage::PartTexture(int part) const {
    // Mesh() was built by PartCount in this frame.
    auto& self = const_cast<SkeletonImage&>(*this);
    const SkeletonMesh& m = self.Mesh();
    return part >= 0 && static_cast<size_t>(part) < m.parts.size() ? m.parts[static_cast<size_t>(part)].texture : nullptr;
}

bool SkeletonImage::PartBlend(int part, BlendState& blend) const {
    auto& self = const_cast<SkeletonImage&>(*this);
    const SkeletonMesh& m = self.Mesh();
    if (part < 0 || static_cast<size_t>(part) >= m.parts.size()) return false;
    blend = m.parts[static_cast<size_t>(part)].blend;
    return true;
}

void SkeletonImage::PopulatePart(int part, UiMesh& mesh) {
    const SkeletonMesh& m = Mesh();
    if (part < 0 || static_cast<size_t>(part) >= m.parts.size()) return;
    const SkelMeshPart& p = m.parts[static_cast<size_t>(part)];
    // Indices are copied without an offset, so the target mesh must arrive empty and a part's
    // indices must count from its own first vertex. V is flipped: 0.25 becomes 0.75.
    for (uint32_t i = 0; i < p.vertexCount; ++i) {
        const SkelMeshVertex& v = m.vertices[p.firstVertex + i];
        mesh.vertices.push_back({{v.x * scale, v.y * scale}, {v.u, 1 - v.v}, v.color});
    }
    for (uint32_t k = 0; k < p.indexCount; ++k) mesh.indices.push_back(m.indices[p.firstIndex + k]);
}

void SkeletonImage::Reflect(TypeBuilder<SkeletonImage>& t) {
    t.Base<Graphic>();
    ReflectSkeletonHost<SkeletonImage>(t);
    t.Field("scale", &SkeletonImage::scale, "Canvas units per skeleton unit.");
}

}  // namespace engine::skeletal

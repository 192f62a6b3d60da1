/*
 * Turns an animated skeleton into the renderer's draw items. Creation initializes the instance,
 * enabling and disabling add it to and remove it from the skeletal system, and Collect asks the
 * instance for its mesh and emits one item per mesh part. The colour is kept on the skeleton
 * itself, so without one it reads as white and a write is dropped.
 */
#include "engine/skeletal/SkeletonSprite.h"

#include "engine/core/Node.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/skeletal/SkeletalSystem.h"
#include "engine/skeletal/SkeletonReflect.h"

namespace engine::skeletal {

Color SkeletonSprite::GetColor() const {
    Skeleton* s = instance_.GetSkeleton();
    return s ? s->color : Color::White();
}

void SkeletonSprite::SetColor(const Color& c) {
    if (Skeleton* s = instance_.GetSkeleton()) s->color = c;
}

std::string SkeletonSprite::CurrentAnimationName() const {
    SkelState* st = instance_.GetState();
    TrackEntry* e = st ? st->GetCurrent(0) : nullptr;
    // The state's empty animation counts as playing nothing, though its entry exists.
    return e && e->animation && e->animation != SkelState::EmptyAnimation() ? e->animation->name : std::string();
}

void SkeletonSprite::OnCreate() {
    instance_.created = true;
    instance_.Initialize();
}

void SkeletonSprite::OnEnable() {
    Renderer::OnEnable();
    SkeletalSystem::Get().Add(this);
}

void SkeletonSprite::OnDisable() {
    // Undoes OnEnable in reverse order.
    SkeletalSystem::Get().Remove(this);
    Renderer::OnDisable();
}

void SkeletonSprite::Collect(const RenderView& view, DrawList& list) {
    if (!instance_.Valid()) return;
    Transform* tr = GetTransform();
    Vector3 center;
    // The node's own position must map to the target, or nothing is drawn; its z becomes the depth
    // of every part.
    if (!view.ToTarget(tr->GetPosition(), center)) return;
    // At 100, a vertex at x = 250 lies at 2.5 before the node's transform. Zero or negative values
    // fall back to the scale of 100, which also avoids dividing by zero.
    float s = pixelsPerUnit > 0 ? 1.f / pixelsPerUnit : 0.01f;
    Matrix4x4 toWorld = tr->LocalToWorld();
    const SkeletonMesh& mesh = instance_.Mesh(MaterialColor());
    for (const SkelMeshPart& part : mesh.parts) {
        DrawItem& item = BeginItem(list, part.texture, center.z);
        item.blend = part.blend;
        // Smooth filtering needs both the item's setting and the atlas page's to allow it.
        item.bilinear = item.bilinear && part.linear;
        item.mask = maskInteraction;
        bool ok = true;
        for (uint32_t i = 0; i < part.vertexCount; ++i) {
            const SkelMeshVertex& v = mesh.vertices[part.firstVertex + i];
            Vector3 t;
            if (!view.ToTarget(toWorld.MultiplyPoint3x4({v.x * s, v.y * s, 0}), t)) {
                ok = false;
                break;
            }
            DrawVertex d;
            d.x = t.x;
            d.y = t.y;
            d.u = v.u;
            d.v = v.v;
            SetVertexColor(d, v.color);
            list.vertices.push_back(d);
        }
        // If one vertex can't be mapped, the part gets no indices and so no triangles, but its
        // item is still ended.
        if (ok)
            for (uint32_t k = 0; k < part.indexCount; ++k) list.indices.push_back(mesh.indices[part.firstIndex + k]);
        list.End(item);
    }
}

void SkeletonSprite::Reflect(TypeBuilder<SkeletonSprite>& t) {
    t.Base<Renderer>();
    ReflectSkeletonHost<SkeletonSprite>(t);
    t.Field("pixelsPerUnit", &SkeletonSprite::pixelsPerUnit, "Skeleton units per world unit.")
        .Property("maskInteraction", [](SkeletonSprite* r) { return static_cast<int>(r->maskInteraction); },
                  [](SkeletonSprite* r, int m) { if (m >= 0 && m <= 2) r->maskInteraction = static_cast<MaskInteraction>(m); }, true)
        .Property("color", &SkeletonSprite::GetColor, &SkeletonSprite::SetColor);
}

}  // namespace engine::skeletal

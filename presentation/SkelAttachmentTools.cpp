/*
 * Builds the region, page and material needed to show a runtime texture on a skeleton slot.
 * PutOnSlot looks up the slot by name and hands it to the mesh variant, which rejects a null slot,
 * so an unknown name ends as nullptr. The new material hangs on the region's page and is also
 * returned, so callers can keep hold of it.
 */
#include "presentation/SkelAttachmentTools.h"

using namespace engine;
using namespace engine::skeletal;

std::shared_ptr<AtlasRegion> SkelAttachmentTools::CreateRegion(Texture* texture) { return RegionForTexture(texture); }

std::shared_ptr<Material> SkelAttachmentTools::CreateMeshAttachmentByTexture(Slot* slot, Texture* texture,
                                                                             const Material* material) {
    if (!slot || !slot->attachment || slot->attachment->Type() != AttachmentType::Mesh || !texture) return nullptr;
    // Work on a copy, since the attachment is held by shared_ptr and others may still use the
    // original.
    std::shared_ptr<Attachment> copy = slot->attachment->Copy();
    copy->region = CreateRegion(texture);
    // UVs are derived from the region, so this must follow its replacement.
    copy->UpdateUVs();
    std::shared_ptr<Material> m = material ? Material::Copy(*material) : std::make_shared<Material>(kSkeletonShader);
    m->SetMainTexture(texture);
    copy->region->page->material = m;
    // Swapped in last, once region, UVs and material are complete.
    slot->attachment = std::move(copy);
    return m;
}

std::shared_ptr<Material> SkelAttachmentTools::CreateRegionAttachmentByTexture(Slot* slot, Texture* texture) {
    if (!slot || !slot->attachment || slot->attachment->Type() != AttachmentType::Region || !texture) return nullptr;
    auto* region = static_cast<RegionAttachment*>(slot->attachment.get());
    region->region = CreateRegion(texture);
    // The whole texture, not turned: (0, 1) to (1, 0) in picture coordinates.
    region->UpdateUVs();
    auto m = std::make_shared<Material>(kSkeletonShader);
    m->SetMainTexture(texture);
    region->region->page->material = m;
    return m;
}

std::shared_ptr<Material> SkelAttachmentTools::PutOnSlot(SkeletonSprite* skeleton, const std::string& slot,
                                                         Texture* texture, const Material* material) {
    Skeleton* sk = skeleton ? skeleton->GetSkeleton() : nullptr;
    return sk ? CreateMeshAttachmentByTexture(sk->FindSlot(slot), texture, material) : nullptr;
}

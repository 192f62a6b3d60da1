#pragma once
// Putting a picture onto a slot of a skeleton at run time: a region for a whole texture, and new
// mesh or region attachments that show it. The slot's previous attachment is left unchanged.
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/skeletal/Skeleton.h"
#include "engine/skeletal/SkeletonSprite.h"

class SkelAttachmentTools {
public:
    // A region covering the whole texture on a new page named after it (page size = texture
    // size, clamped at the edges, not turned). nullptr without a texture.
    static std::shared_ptr<engine::skeletal::AtlasRegion> CreateRegion(engine::Texture* texture);
    // Nothing (nullptr) when the slot is missing, shows nothing, shows no mesh, or there is no
    // texture. Otherwise the slot shows a copy of its mesh whose region is CreateRegion(texture),
    // drawn with a copy of `material` (a plain material without one) that has `texture` as its
    // main texture; answers that material.
    static std::shared_ptr<engine::Material> CreateMeshAttachmentByTexture(engine::skeletal::Slot* slot,
                                                                          engine::Texture* texture,
                                                                          const engine::Material* material);
    // The same for a slot that shows a region attachment: that attachment gets a region for the
    // whole texture and a new material of the standard skeleton shader.
    static std::shared_ptr<engine::Material> CreateRegionAttachmentByTexture(engine::skeletal::Slot* slot,
                                                                            engine::Texture* texture);
    // CreateMeshAttachmentByTexture on slot `slot` of the world skeleton `skeleton`.
    static std::shared_ptr<engine::Material> PutOnSlot(engine::skeletal::SkeletonSprite* skeleton,
                                                       const std::string& slot, engine::Texture* texture,
                                                       const engine::Material* material);
    // The shader name of skeleton materials.
    static constexpr const char* kSkeletonShader = "Skeleton/Default";
};

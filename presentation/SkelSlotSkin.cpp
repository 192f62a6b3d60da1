/*
 * Gives scripts a Change method that puts a texture on a named mesh slot. It finds the skeleton
 * when needed, delegates to SkelAttachmentTools::PutOnSlot and records the resulting material.
 */
#include "presentation/SkelSlotSkin.h"

#include "engine/core/Node.h"
#include "engine/reflect/TypeRegistry.h"
#include "presentation/SkelAttachmentTools.h"

using namespace engine;

void SkelSlotSkin::Change(const std::string& slot, Texture* tex) {
    // A skeleton already set through the property is kept; the node is searched only while ske is
    // empty.
    if (!ske) ske = Ref<skeletal::SkeletonSprite>(GetNode()->GetComponent<skeletal::SkeletonSprite>());
    auto made = SkelAttachmentTools::PutOnSlot(ske.Get(), slot, tex, material.Get());
    // On failure the previous m and made_ stay.
    if (!made) return;
    made_ = made;
    m = Ref<Material>(made.get());
}

void SkelSlotSkin::Reflect(TypeBuilder<SkelSlotSkin>& t) {
    t.Base<Component>()
        .Property("material", [](SkelSlotSkin* c) { return c->material.Get(); },
                  [](SkelSlotSkin* c, Material* v) { c->material = Ref<Material>(v); }, true)
        .Property("ske", [](SkelSlotSkin* c) { return c->ske.Get(); },
                  [](SkelSlotSkin* c, skeletal::SkeletonSprite* v) { c->ske = Ref<skeletal::SkeletonSprite>(v); }, true)
        .Property("m", [](SkelSlotSkin* c) { return c->m.Get(); })
        .Method("Change", &SkelSlotSkin::Change);
}

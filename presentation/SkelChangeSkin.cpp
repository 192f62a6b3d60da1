/*
 * Swaps a slot's picture once, on a delay started by OnStart. DoTw::DelayCall runs Apply after 3
 * seconds, and Apply passes the configured texture and material to SkelAttachmentTools::PutOnSlot.
 * Apply can also be called directly, before or after the delay.
 */
#include "presentation/SkelChangeSkin.h"

#include "engine/core/Node.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/skeletal/SkeletonSprite.h"
#include "presentation/SkelAttachmentTools.h"
#include "script/DoTw.h"

using namespace engine;

void SkelChangeSkin::OnStart() {
    // The Ref lets the callback notice that the component has gone during the wait.
    Ref<SkelChangeSkin> self(this);
    DoTw::DelayCall(3.f, [self](Value) {
        if (self) self->Apply();
    });
}

void SkelChangeSkin::Apply() {
    auto made = SkelAttachmentTools::PutOnSlot(GetNode()->GetComponent<skeletal::SkeletonSprite>(), slot, texture.Get(),
                                               material.Get());
    // A failed swap leaves the material of an earlier successful one in place.
    if (!made) return;
    // made_ shares ownership of the material; m is the handle that Reflect exposes.
    made_ = made;
    m = Ref<Material>(made.get());
}

void SkelChangeSkin::Reflect(TypeBuilder<SkelChangeSkin>& t) {
    t.Base<Component>()
        .Property("material", [](SkelChangeSkin* c) { return c->material.Get(); },
                  [](SkelChangeSkin* c, Material* v) { c->material = Ref<Material>(v); }, true)
        .Property("texture", [](SkelChangeSkin* c) { return c->texture.Get(); },
                  [](SkelChangeSkin* c, Texture* v) { c->texture = Ref<Texture>(v); }, true)
        .Property("sprite", [](SkelChangeSkin* c) { return c->sprite.Get(); },
                  [](SkelChangeSkin* c, Sprite* v) { c->sprite = Ref<Sprite>(v); }, true)
        .Field("slot", &SkelChangeSkin::slot, "Name of the slot that gets the picture.")
        .Property("m", [](SkelChangeSkin* c) { return c->m.Get(); });
}

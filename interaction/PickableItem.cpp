/*
 * Registers the base item's three references and flags for reflection; it holds no behaviour,
 * which derived items such as PickableItem_N1R supply.
 */
#include "interaction/PickableItem.h"

#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Renderer.h"

void PickableItem::Reflect(engine::TypeBuilder<PickableItem>& t) {
    t.Base<engine::Component>()
        .Field("col", &PickableItem::col, "its 2D collider", false)
        .Field("cNormal", &PickableItem::cNormal, "the idle routine runs", false)
        .Field("meshRenderer", &PickableItem::meshRenderer, "its renderer", false);
}

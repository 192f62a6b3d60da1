#pragma once
// Base of the pick-up items: the item's 2D collider, its renderer, and whether its idle routine
// runs (cNormal).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider2D;
class Renderer;
}  // namespace engine

class PickableItem : public engine::Component {
    SPROUT_OBJECT(PickableItem, engine::Component)
public:
    engine::Ref<engine::Collider2D> col;
    bool cNormal = false;  // the idle routine runs
    engine::Ref<engine::Renderer> meshRenderer;

    static void Reflect(engine::TypeBuilder<PickableItem>& t);
};

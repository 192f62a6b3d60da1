#pragma once
// Reloads the current scene when a pointer is pressed on the node's collider, and when more
// than two touches come down at once (once per such press, not every frame they stay down).
#include "engine/core/Component.h"
#include "engine/physics/ColliderPointerHandler.h"

class Restart : public engine::Component, public engine::ColliderPointerHandler {
    SPROUT_OBJECT(Restart, engine::Component)
public:
    void OnMouseDown(const engine::ColliderPointer&) override;
    static void Reflect(engine::TypeBuilder<Restart>& t);

protected:
    void OnTick() override;

private:
    bool manyDown_ = false;
};

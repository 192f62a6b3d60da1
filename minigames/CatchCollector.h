#pragma once
// Destroys every node tagged "Catchable" that enters its trigger.
#include "engine/core/Component.h"
#include "engine/physics/ContactHandlers.h"

class CatchCollector : public engine::Component, public engine::TriggerHandler2D {
    SPROUT_OBJECT(CatchCollector, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<CatchCollector>& t);

protected:
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

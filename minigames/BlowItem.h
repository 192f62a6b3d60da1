#pragma once
// Reports blowing into its trigger: "ZebraBlow" with `currIndex` when a 3D collider enters,
// with 0 when one leaves.
#include "engine/core/Component.h"
#include "engine/physics/ContactHandlers.h"

class BlowItem : public engine::Component, public engine::TriggerHandler {
    SPROUT_OBJECT(BlowItem, engine::Component)
public:
    int currIndex = 1;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    static void Reflect(engine::TypeBuilder<BlowItem>& t);
};

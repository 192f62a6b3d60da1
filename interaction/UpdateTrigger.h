#pragma once
// Every frame tick, calls back (without argument) for each registered area whose 2D collider
// bounds overlap the bounds of its own 2D collider; every frame of the overlap, unless the area
// was registered with once. Registering an area again replaces its entry.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "interaction/CallBackFun.h"

class UpdateTrigger : public engine::Component {
    SPROUT_OBJECT(UpdateTrigger, engine::Component)
public:
    using Callback = engine::Delegate<>;

    engine::Ref<engine::Component> SCamera;  // resolved like the other mechanics' cameras
    std::vector<std::pair<engine::Ref<engine::Node>, CallBackFunPtr>> triggerEvents;
    bool isActive = true;

    // Ignored while inactive or without a node; without act the area is removed.
    void SetTriggerArea(engine::Node* trans, Callback act, bool once);
    void SetActive(bool act) { isActive = act; }

    static void Reflect(engine::TypeBuilder<UpdateTrigger>& t);

protected:
    void OnTick() override;
};

#pragma once
// Moves its node by the vectors of "EvtCtrMove" events while enabled (against them with
// `reverse`).
#include "engine/core/Component.h"

class MoveTarget : public engine::Component {
    SPROUT_OBJECT(MoveTarget, engine::Component)
public:
    bool reverse = false;
    float speed = 1;
    static void Reflect(engine::TypeBuilder<MoveTarget>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

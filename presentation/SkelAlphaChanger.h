#pragma once
// Fades the whole skeleton on the same node in or out: each time it is enabled with
// `fadeInOnEnable` it fades in from 0 over `time` seconds.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/skeletal/SkeletonSprite.h"

class SkelAlphaChanger : public engine::Component {
    SPROUT_OBJECT(SkelAlphaChanger, engine::Component)
public:
    // Alpha = from, then towards `to` at |to - from| / time per second (at once for time <= 0).
    void ChangeAlpha(float from, float to, float time);

    engine::Ref<engine::skeletal::SkeletonSprite> sa;
    bool fadeInOnEnable = true;
    float time = 1;
    float mT = 0;
    float speed = 0;
    bool changing = false;

    static void Reflect(engine::TypeBuilder<SkelAlphaChanger>& t);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnTick() override;
};

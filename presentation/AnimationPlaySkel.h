#pragma once
// Receiver of "PlaySkel" animation events; it has no effect.
#include "engine/core/Component.h"
#include "engine/reflect/Value.h"

class AnimationPlaySkel : public engine::Component {
    SPROUT_OBJECT(AnimationPlaySkel, engine::Component)
public:
    void PlaySkel(engine::Value playInfo) {}
    static void Reflect(engine::TypeBuilder<AnimationPlaySkel>& t);
};

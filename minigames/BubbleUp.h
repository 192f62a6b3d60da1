#pragma once
// A self-animated bubble: floats up in world space and pops ("click" on track 1) between
// `boomTimeMin` and `boomTimeMax` seconds after it is enabled; it is deactivated 0.5 s after
// the pop. Its animations go to the skeletal animation on or below its node.
#include <cstdint>

#include "engine/core/Component.h"

class BubbleUp : public engine::Component {
    SPROUT_OBJECT(BubbleUp, engine::Component)
public:
    float boomTimeMax = 3;
    float boomTimeMin = 2;
    float upSpeed = 1;
    float timer = 0;
    float boomTime = 0;

    static constexpr float kPopHold = 0.5f;
    void Boom();
    static void Reflect(engine::TypeBuilder<BubbleUp>& t);

protected:
    void OnEnable() override;
    void OnTick() override;

private:
    // Pop waits from an earlier life of the bubble carry an older generation and do nothing.
    uint32_t generation_ = 0;
};

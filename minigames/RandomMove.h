#pragma once
// Moves its node along `dir` while it bobs up and down by `y` (the bob step is per frame).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class RandomMove : public engine::Component {
    SPROUT_OBJECT(RandomMove, engine::Component)
public:
    float speed = 10;
    engine::Vector3 dir;
    bool isMove = false;
    float y = 1;
    float upSpeed = 0;
    float tmp = 0;
    float dis = 0;

    static void Reflect(engine::TypeBuilder<RandomMove>& t);

protected:
    void OnStart() override;
    void OnTick() override;
};

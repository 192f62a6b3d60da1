#pragma once
// A falling item: while isStart, its local position moves along normalised dir at speed.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class DropOut : public engine::Component {
    SPROUT_OBJECT(DropOut, engine::Component)
public:
    bool isStart = false;
    float speed = 10;
    engine::Vector3 dir{0, -1, 0};

    static void Reflect(engine::TypeBuilder<DropOut>& t);

protected:
    void OnTick() override;
};

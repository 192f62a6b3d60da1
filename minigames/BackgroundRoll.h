#pragma once
// Slides its node along x (or y) in a repeating cycle: start + direction * (t * Speed mod
// RepeatDis).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class BackgroundRoll : public engine::Component {
    SPROUT_OBJECT(BackgroundRoll, engine::Component)
public:
    engine::Ref<engine::Transform> thisT;
    float Speed = 0;
    float RepeatDis = 0;
    bool Horizontal = false;
    engine::Vector3 startPosition;

    static void Reflect(engine::TypeBuilder<BackgroundRoll>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    double startTime_ = 0;
};

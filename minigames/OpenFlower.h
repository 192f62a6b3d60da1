#pragma once
// Reveals a picture through a growing mask and lets flowers appear one by one.
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "drawing/StepScheduler.h"

namespace engine {
class Transform;
}

class OpenFlower : public engine::Component {
    SPROUT_OBJECT(OpenFlower, engine::Component)
public:
    float spriteOpenTime = 1;
    engine::Ref<engine::Transform> mask;
    std::vector<engine::Ref<engine::Transform>> flowers;

    void StartOpenFlower();
    static void Reflect(engine::TypeBuilder<OpenFlower>& t);

protected:
    void OnStart() override;
    void OnTick() override;
    void OnDestroy() override { steps_.CancelAll(); }

private:
    StepScheduler steps_;
    std::mt19937 rng_{0x0F10E2u};
};

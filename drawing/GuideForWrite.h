#pragma once
// Shows how a figure is written: a run of guide points swell and shrink one after the other, and
// the wave repeats after a pause until stopped. All its delays belong to the component.
#include <vector>

#include "drawing/StepScheduler.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class GuideForWrite : public engine::Component {
    SPROUT_OBJECT(GuideForWrite, engine::Component)
public:
    std::vector<engine::Ref<engine::Transform>> GuidePoints;
    bool UseRoot = false;
    engine::Ref<engine::Transform> GuidePointsRoot;
    float loopTime = 2;
    float spaceTime = 0.3f;
    float lastTime = 1;
    float orgScale = 1;
    float targetScale = 2;
    int startIndex = 0;
    int stopIndex = 10;

    void StartGuide();
    void StopGuide();
    void SetStartStopIndex(int start, int stop);

    static void Reflect(engine::TypeBuilder<GuideForWrite>& t);

protected:
    void OnCreate() override;
    void OnTick() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Pulse(engine::Transform* point);
    StepScheduler steps_;
};

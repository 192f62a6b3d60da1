#pragma once
// Throws bursts of images across the screen: clones randomly chosen templates of "Sample" under
// "Pool" one every RateTime seconds, each with a random start, speed, spin, angle and size (an
// ImgObj flies it). With LoopRun a new burst starts every GenTime seconds. Bursts belong to the
// component; randomness is seeded, so runs replay exactly.
#include <random>

#include "drawing/StepScheduler.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Delegate.h"

namespace engine {
class Transform;
}

class GenImgMgr : public engine::Component {
    SPROUT_OBJECT(GenImgMgr, engine::Component)
public:
    using Callback = engine::Delegate<>;

    float Speed = 0;
    engine::Ref<engine::Transform> Sample;
    engine::Ref<engine::Transform> Pool;
    engine::Vector2 Range{1200, 600};
    engine::Vector2 SpeedXRange{-300, 300};
    engine::Vector2 SpeedYRange{1200, 1200};
    engine::Vector2 Acc{0, -300};
    engine::Vector2 RotateSpeedRange{30, 90};
    engine::Vector2 RandomAngle{0, 180};
    engine::Vector2 ScaleRange{0.8f, 1.2f};
    float LifeTime = 2;
    float FadeTime = 1;
    float RateTime = 0.05f;
    int Amout = 20;
    bool AutoActive = false;
    bool LoopRun = false;
    float GenTime = 4;
    double RunTimer = 0;
    Callback TouchEvent;

    void Init();
    void GenStart(Callback act);
    // Emits one image now (a burst's step).
    void EmitOne();
    void Seed(uint32_t seed) { rng_.seed(seed); }

    static void Reflect(engine::TypeBuilder<GenImgMgr>& t);

protected:
    void OnStart() override { Init(); }
    void OnTick() override;
    void OnDisable() override { steps_.CancelAll(); }
    void OnDestroy() override { steps_.CancelAll(); }

private:
    void StartBurst();
    float Between(const engine::Vector2& range);
    StepScheduler steps_;
    std::mt19937 rng_{0x9E3779B9u};
};

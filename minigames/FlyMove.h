#pragma once
// Constant-velocity mover of the flight game (enemies and shots): every frame tick while
// AcitveMove, the node's world position moves by (SpeedConst ⊙ SpeedDir) × frame time.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class FlyMove : public engine::Component {
    SPROUT_OBJECT(FlyMove, engine::Component)
public:
    engine::Vector3 SpeedConst{2, 0, 0};
    engine::Vector3 SpeedDir{1, 0, 0};
    bool AcitveMove = true;
    engine::Vector3 Movement;

    // Tweens SpeedConst to `sped` over `time` seconds (at once for 0 or less).
    void SetSpeed(const engine::Vector3& sped, float time);
    static void Reflect(engine::TypeBuilder<FlyMove>& t);

protected:
    void OnTick() override;
};

#pragma once
// A tween-driven bubble: rises to its fade height while growing by 0.2, then rises on toward
// its top while fading out, and is deactivated (back to its pool) when the fade ends.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

class BubbleRise : public engine::Component {
    SPROUT_OBJECT(BubbleRise, engine::Component)
public:
    float RiseSpeed = 1;
    float TopPosY = 5;
    float DoFadePosY = 1.5f;

    void SetParam(float topPosY, float dofadePosY, float riseSpeed, bool isRandomSpeed, float randomSpeedRange);
    void StartRun(float localScaleValue);

    static void Reflect(engine::TypeBuilder<BubbleRise>& t);

protected:
    void OnDisable() override;

private:
    void Kill();
    engine::Tween move_, scale_, fade_;
    bool warnedFade_ = false;
};

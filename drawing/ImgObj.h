#pragma once
// One image of a GenImgMgr burst: flies under a constant acceleration while spinning, fades at
// the end of its life and is destroyed; a tappable one calls back and pops when tapped (once).
#include "drawing/StepScheduler.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Delegate.h"

class ImgObj : public engine::Component {
    SPROUT_OBJECT(ImgObj, engine::Component)
public:
    using Callback = engine::Delegate<>;

    engine::Vector2 Speed;
    float RotateSpeed = 0;
    engine::Vector2 Acc;
    bool TouchActive = false;
    engine::Ref<engine::Component> SCamera;
    Callback Act;

    void SetSpeed(const engine::Vector2& speed, float rotateSpeed);
    void SetAcc(const engine::Vector2& acc) { Acc = acc; }
    void SetTouchAct(Callback act) { Act = std::move(act); }
    void SetLifeTime(float lifeTime, float fadeTime);
    void PlayParticle();
    void DestroySelf();
    // Whether the pointer at `screen` hits the image (its rectangle for a UI image, else 50 px).
    bool Hit(const engine::Vector2& screen);

    static void Reflect(engine::TypeBuilder<ImgObj>& t);

protected:
    void OnTick() override;
    void OnDestroy() override { steps_.CancelAll(); }

private:
    StepScheduler steps_;
    bool popped_ = false;
};

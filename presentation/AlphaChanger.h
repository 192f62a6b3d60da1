#pragma once
// Fades the alpha of the target on its node (by `changeType`: a UI image or a sprite; the
// skeletal kind finds its skeleton by class name) towards `mT` at |mT - start| / time per
// second, keeping the colour. Each enable with `fadeInOnEnable` fades in from 0 over `time`.
// A time of 0 or less sets the target alpha at once.
#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

enum class ChangeObjType : int { SkeletonAnimation = 0, Image = 1, SpriteRender = 2 };

class AlphaChanger : public engine::Component {
    SPROUT_OBJECT(AlphaChanger, engine::Component)
public:
    ChangeObjType changeType = ChangeObjType::Image;
    bool fadeInOnEnable = true;
    float time = 1;
    engine::Ref<engine::Image> img;
    engine::Ref<engine::SpriteRenderer> sr;
    engine::Ref<engine::Component> sa;
    float mT = 0;
    float speed = 0;
    bool changing = false;

    void ChangeAlpha(float from, float to, float time);
    // The target's alpha (1 when there is none).
    float GetAlpha() const;

    static void Reflect(engine::TypeBuilder<AlphaChanger>& t);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnTick() override;

private:
    void SetAlpha(float a);
    void FindTarget();
    bool found_ = false;
};

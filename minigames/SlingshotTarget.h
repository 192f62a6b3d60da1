#pragma once
// A target of the slingshot game (a pig or a wooden block): each solid contact with a squared
// relative speed s shows a damage picture (threshold 1 < s < 2: sprite1, 2 < s < 3: sprite2,
// 3 < s < 4: sprite3) and above threshold 4 breaks it: picture hidden, collider off, body
// kinematic, particles played, the node removed 1 s later. A speed equal to a threshold changes
// nothing. Pig1, Wood1 and Wood2 behave identically.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactHandlers.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

class SlingshotTarget : public engine::Component, public engine::CollisionHandler2D {
    SPROUT_OBJECT(SlingshotTarget, engine::Component)
public:
    static constexpr float kBreakSeconds = 1;

    float damageImpactSpeedSqr1 = 0;
    float damageImpactSpeedSqr2 = 0;
    float damageImpactSpeedSqr3 = 0;
    float damageImpactSpeedSqr4 = 0;
    engine::Ref<engine::Sprite> sprite1;
    engine::Ref<engine::Sprite> sprite2;
    engine::Ref<engine::Sprite> sprite3;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    // The effect of one contact of squared relative speed s.
    void Hit(float s);
    static void Reflect(engine::TypeBuilder<SlingshotTarget>& t);

protected:
    void OnCollisionEnter2D(engine::Collision2D& collision) override;

private:
    bool broken_ = false;
};

class Pig1 : public SlingshotTarget {
    SPROUT_OBJECT(Pig1, SlingshotTarget)
public:
    static void Reflect(engine::TypeBuilder<Pig1>& t);
};

class Wood1 : public SlingshotTarget {
    SPROUT_OBJECT(Wood1, SlingshotTarget)
public:
    static void Reflect(engine::TypeBuilder<Wood1>& t);
};

class Wood2 : public SlingshotTarget {
    SPROUT_OBJECT(Wood2, SlingshotTarget)
public:
    static void Reflect(engine::TypeBuilder<Wood2>& t);
};

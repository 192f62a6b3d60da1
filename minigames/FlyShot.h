#pragma once
// A shot of the flight game: destroys itself after 10 s; entering the trigger of a FlyHealth of
// the other side hurts it by `damage` and ends the shot.
#include "engine/core/Component.h"
#include "engine/physics/ContactHandlers.h"

class FlyShot : public engine::Component, public engine::TriggerHandler2D {
    SPROUT_OBJECT(FlyShot, engine::Component)
public:
    static constexpr float kLifeTime = 10;

    int damage = 1;
    bool isEnemyShot = false;

    static void Reflect(engine::TypeBuilder<FlyShot>& t);

protected:
    void OnStart() override;
    void OnTick() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    float age_ = 0;
};

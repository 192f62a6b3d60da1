#pragma once
// An enemy of the flight game: inert (collider, mover and weapon off) until its picture comes
// into the main camera's view; then it fires whenever its weapon is ready and is removed as soon
// as it has left the view.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Renderer;
}

class FlyMove;
class FlyWeapon;

class FlyEnemy : public engine::Component {
    SPROUT_OBJECT(FlyEnemy, engine::Component)
public:
    bool hasSpawn = false;
    engine::Ref<FlyMove> moveScript;
    engine::Ref<FlyWeapon> weapon;

    static void Reflect(engine::TypeBuilder<FlyEnemy>& t);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnTick() override;

private:
    void SetParts(bool on);
    engine::Ref<engine::Renderer> render_;
};

#pragma once
// A gun of the flight game: fires shotTemplate copies at most every shootingRate seconds.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

class FlyWeapon : public engine::Component {
    SPROUT_OBJECT(FlyWeapon, engine::Component)
public:
    engine::Ref<engine::Node> shotTemplate;
    float shootingRate = 0.25f;
    float shootCooldown = 0;

    bool CanAttack() const { return shootCooldown <= 0; }
    // Fires one shot when the cooldown is over: an enemy shot flies left at 15, a player shot
    // right at 10. Returns the shot (nullptr when none was fired).
    engine::Node* Attack(bool isEnemy);
    static void Reflect(engine::TypeBuilder<FlyWeapon>& t);

protected:
    void OnStart() override;
    void OnTick() override;
};

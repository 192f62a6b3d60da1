#pragma once
// The child's flyer: rises at SpeedForce while the primary pointer is held, otherwise sinks back
// by SpeedAcc once per frame; stays inside the camera's view; its body's velocity follows
// Movement on every physics step. Ramming an enemy ("Poulpi" in its name) destroys the enemy and
// costs the flyer one hit point.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactHandlers.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

class FlyPlayer : public engine::Component, public engine::CollisionHandler2D, public engine::TriggerHandler2D {
    SPROUT_OBJECT(FlyPlayer, engine::Component)
public:
    engine::Ref<engine::Component> SCamera;
    engine::Vector2 SpeedConst{8, 0};
    engine::Vector2 SpeedDir{1, 1};
    engine::Vector2 SpeedForce{0, 8};
    engine::Vector2 SpeedAcc{0, -2};
    engine::Vector2 Speed{0, 0};
    engine::Vector2 Movement;

    engine::Camera* GetCamera();
    static void Reflect(engine::TypeBuilder<FlyPlayer>& t);

protected:
    void OnTick() override;
    void OnFixedTick() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    void Ram(engine::Node* other);
};

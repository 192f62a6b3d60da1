#pragma once
// Connects a node's 2D rigid body to scripts: pushes it with a force (which makes it dynamic),
// reports contacts with other nodes by the other node's tag (enter: trigger or solid contact;
// leave: trigger exit), and with AutoDestroy removes the node with a particle burst 2 s after a
// solid collision (every collision schedules the burst again; the node goes 1 s after the
// first burst, so later bursts never run).
#include <string>
#include <utility>
#include <vector>

#include "boot/ActionEx.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactHandlers.h"
#include "interaction/CallBackFun.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

class RigidBodyBhv : public engine::Component,
                     public engine::TriggerHandler2D,
                     public engine::CollisionHandler2D,
                     public engine::TriggerHandler {
    SPROUT_OBJECT(RigidBodyBhv, engine::Component)
public:
    using Table = std::vector<std::pair<std::string, CallBackFunPtr>>;

    engine::Vector2 Force;  // Editor
    bool AutoDestroy = true;  // Editor
    engine::Ref<engine::Rigidbody2D> Rigidbody2D;
    bool IsActive = false;
    Table collEvents;
    Table collLeaveEvents;
    engine::Ref<engine::Collider2D> box;
    bool AutoTrigger = false;  // Editor

    static constexpr float kBurstDelay = 2;
    static constexpr float kRemoveDelay = 1;

    void AddForce(const engine::Vector2& force);
    void ActiveForce() { AddForce(Force); }
    void SetLifeTime(float time);
    void SetCollectionEvent(const std::string& name, ActionEx act, bool once);
    void SetCollectionLeaveEvent(const std::string& name, ActionEx act, bool once);
    void ClearAllEvents();
    void PlayParticle();
    void DestroySelf();

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnTriggerExit(engine::Collider* other) override;

    static void Reflect(engine::TypeBuilder<RigidBodyBhv>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    void Take();
    void Report(Table& table, engine::Node* other);
    std::vector<double> bursts_;  // due times of scheduled bursts
    double destroyAt_ = -1;
};

#pragma once
// The 3D collision world: moves kinematic Rigidbodies, then finds which colliders overlap a
// trigger and delivers enter / stay / exit reports, in the FixedStep phase of the frame (after
// the 2D world). Disabling or destroying a collider ends its pairs at once (exit reports).
#include <memory>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Collider;
class Rigidbody;

class CollisionWorld3D : public FrameSystem {
public:
    static CollisionWorld3D& Get();
    static void Install(World& world);
    ~CollisionWorld3D() override;

    void RunPhase(FramePhase phase) override;
    void Step(float dt);

    bool queriesHitTriggers = true;
    const std::vector<Collider*>& Colliders() const { return colliders_; }

    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Rigidbody* r);
    void Remove(Rigidbody* r);
    void TriggerChanged(Collider* c);

private:
    CollisionWorld3D();
    struct Impl;
    void FindPairs();
    void Deliver();
    void EndPairsOf(const Collider* c);

    std::unique_ptr<Impl> impl_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    long long step_ = 0;
    bool delivering_ = false;
    bool stepping_ = false;
};

}  // namespace engine

#pragma once
// The 2D physics world: one Box2D world, stepped in the FixedStep phase of the frame (after the
// components' OnFixedTick), with the placement of every body synchronised around the step and
// the contact reports of the step delivered right after it (see ContactHandlers.h).
//
// Solid contacts come from Box2D. Triggers are found by our own overlap pass after the step,
// for every pair with a trigger in it, whatever the bodies are: a trigger moved by hand over
// static colliders reports like one on a moving body. Reports that a disable or destroy causes
// are delivered at once (outside a step) or right after the step (inside one).
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;

namespace engine {

class Collider2D;
class Rigidbody2D;
class SpringJoint2D;
struct Body2D;

class PhysicsWorld2D : public FrameSystem {
public:
    // The process-wide world.
    static PhysicsWorld2D& Get();
    // Runs it in `world`'s FixedStep phase (once per world; the executable and tests call it).
    static void Install(World& world);
    ~PhysicsWorld2D() override;

    void RunPhase(FramePhase phase) override;
    // One step of dt seconds with its transform sync and reports (the fixed step calls it).
    void Step(float dt);
    // Pushes placements changed since the last step into the bodies (queries call it).
    void SyncTransforms();

    b2World& B2() { return *world_; }
    b2Body* GroundBody();
    bool InStep() const { return stepping_; }
    long long StepCount() const { return stepCount_; }

    // Settings.
    Vector2 gravity{0, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = true;
    bool GetIgnoreLayerCollision(int a, int b) const;
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const { return !GetIgnoreLayerCollision(a, b); }

    // Bookkeeping for the components.
    void AddBody(Body2D* b);
    void RemoveBody(Body2D* b);
    void AddTrigger(Collider2D* c);
    void RemoveTrigger(Collider2D* c);
    void AddJoint(SpringJoint2D* j);
    void RemoveJoint(SpringJoint2D* j);
    // Ends every trigger pair of `c` (exit reports) and delivers pending reports when idle.
    void ForgetCollider(Collider2D* c);
    void EndTriggerPairsOf(const Collider2D* c, bool flush);
    // Shapes of `c` are being rebuilt: its contacts are kept, not ended and begun again.
    void BeginRebuild(Collider2D* c) { rebuilding_ = c; }
    void EndRebuild() { rebuilding_ = nullptr; }
    bool AreTouching(const Collider2D* a, const Collider2D* b) const;
    void SyncIfAuto() {
        if (autoSyncTransforms && !stepping_) SyncTransforms();
    }
    // Delivers queued reports unless a step or a delivery is under way.
    void FlushIfIdle();

private:
    friend class ContactListener2D;
    friend class Collider2D;
    PhysicsWorld2D();
    struct Impl;
    void PullPlacements(float dt);
    void PushPlacements(float dt);
    void FindTriggerPairs();
    void QueueStays();
    void Deliver();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Impl> impl_;
    b2Body* ground_ = nullptr;
    std::vector<Body2D*> bodies_;
    std::vector<Collider2D*> triggers_;
    std::vector<SpringJoint2D*> joints_;
    uint32_t ignoreMatrix_[32] = {};
    Collider2D* rebuilding_ = nullptr;
    bool stepping_ = false;
    bool delivering_ = false;
    long long stepCount_ = 0;
};

}  // namespace engine

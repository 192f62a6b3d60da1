#pragma once
// A bird of the slingshot game. On the ground, a tap sets its animator flag "isJump"; the jump
// clip ends with the event initBird, which seats it on the slingshot (its spring joint's
// connected body) with the two bands attached. Pressed, it follows the pointer within
// maxStretch of the slingshot centre (and above the ground clamps) while camera panning is
// off; released, the spring throws it, the bands straighten, puffs mark its trail and the
// camera follows it until its first solid contact. 5 s after that contact it bursts (sprite
// hidden, collider off, particles) and is removed 0.5 s later.
//
// The hop onto the slingshot takes a tap released over the bird; the throw takes OnMouseUp (the
// pointer that pressed the bird let go, wherever it is), since a pull beyond maxStretch leaves
// the pointer away from the bird it holds.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/ColliderPointerHandler.h"
#include "engine/physics/ContactHandlers.h"
#include "engine/reflect/Value.h"
#include "engine/render/Ray.h"

namespace engine {
class Camera;
class LineRenderer;
class Node;
class SpringJoint2D;
class Transform;
}  // namespace engine

class Bird1 : public engine::Component, public engine::ColliderPointerHandler, public engine::CollisionHandler2D {
    SPROUT_OBJECT(Bird1, engine::Component)
public:
    static constexpr float kBandBeat = 0.1f;
    static constexpr float kBandSeconds = 1.0f;
    static constexpr float kPuffBeat = 0.15f;
    static constexpr float kBurstAfter = 5.0f;
    static constexpr float kRemoveAfterBurst = 0.5f;

    engine::Ref<engine::Node> smoke1;
    engine::Ref<engine::Node> smoke2;
    engine::Ref<engine::Component> MainCamera;
    float maxStretch = 4;
    engine::Ref<engine::LineRenderer> catapultLineLeft;
    engine::Ref<engine::LineRenderer> catapultLineRight;
    engine::Ref<engine::SpringJoint2D> spring;
    engine::Ref<engine::Transform> catapult;
    engine::Ray rayToMouse;
    engine::Ray leftCatapultToProjectile;
    float maxStretchSqr = 0;
    float circleRadius = 0;
    bool clickedOn = false;
    engine::Vector2 prevVelocity;
    bool isReady = false;
    bool isFollow = false;
    int smokeIndex = 0;

    // The end of the jump clip: seats the bird on the slingshot.
    void initBird();
    // The pull position for a pointer world point p (stretch limit, then the ground clamps).
    engine::Vector2 PullPoint(engine::Vector2 p);
    engine::Camera* GetCamera();
    bool HasHit() const { return hit_; }
    bool IsLaunched() const { return launched_; }
    engine::Value GetRayToMouse() const;
    engine::Value GetLeftCatapultToProjectile() const;

    void OnMouseDown(const engine::ColliderPointer& p) override;
    void OnMouseUp(const engine::ColliderPointer& p) override;
    void OnMouseUpAsButton(const engine::ColliderPointer& p) override;
    static void Reflect(engine::TypeBuilder<Bird1>& t);

protected:
    void OnTick() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnDestroy() override;

private:
    void SetUpBands();
    void UpdateBands();
    void StraightenBands();
    void Puff();
    void Burst();
    void Remove();
    engine::Vector2 lastScreen_;
    bool hit_ = false;
    bool launched_ = false;
    double bandsUntil_ = -1, nextBand_ = 0;
    double nextPuff_ = -1;
    double burstAt_ = -1, removeAt_ = -1;
};

#pragma once
// A 2D rigid body on the node: dynamic (moved by forces, gravity and contacts), kinematic
// (moved by velocity or MovePosition only) or static. Colliders on the same node belong to it.
// The body follows the node's world x, y and its rotation about z; placing the node by hand
// moves the body before the next step.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Body2D.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class RigidbodyType2D : int { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D : int { Force = 0, Impulse = 1 };
enum class CollisionDetectionMode2D : int { Discrete = 0, Continuous = 1 };

class Rigidbody2D : public Component {
    SPROUT_OBJECT(Rigidbody2D, Component)
public:
    ~Rigidbody2D() override;

    RigidbodyType2D GetBodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool GetIsKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool k) { SetBodyType(k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
    bool GetSimulated() const { return simulated_; }
    void SetSimulated(bool s);

    Vector2 GetVelocity() const;
    void SetVelocity(const Vector2& v);
    float GetAngularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    float GetGravityScale() const { return gravityScale_; }
    void SetGravityScale(float s);
    float GetMass() const;
    void SetMass(float m);
    float GetDrag() const { return drag_; }
    void SetDrag(float d);
    float GetAngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool GetFreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool f);
    CollisionDetectionMode2D GetCollisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D m);

    // World pose of the body (x, y and degrees about z).
    Vector2 GetPosition() const;
    void SetPosition(const Vector2& p);
    float GetRotation() const;
    void SetRotation(float degrees);

    void AddForce(const Vector2& force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(const Vector2& force, const Vector2& point, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Moves to the pose in the next step, sweeping through what lies between (contacts and
    // triggers on the way are reported). After that step the body is exactly at the pose.
    void MovePosition(const Vector2& position);
    void MoveRotation(float degrees);
    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    void WakeUp();
    void Sleep();

    // For colliders and joints of this body.
    b2Body* GetB2Body() const { return link_.body; }
    // Recomputes mass after its colliders changed.
    void RefreshMass();

    static void Reflect(TypeBuilder<Rigidbody2D>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld2D;
    void CreateBody();
    void DestroyBody();
    // Before and after a step: a pending MovePosition/MoveRotation.
    void BeginMove(float dt);
    void EndMove();

    Body2D link_;
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;
    bool simulated_ = true;
    float gravityScale_ = 1;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    Vector2 velocity_;
    float angularVelocity_ = 0;
    // A pending kinematic move.
    bool moving_ = false, turning_ = false, moveActive_ = false;
    Vector2 moveTarget_;
    float turnTarget_ = 0;
    Vector2 savedVelocity_;
    float savedAngular_ = 0;
};

}  // namespace engine

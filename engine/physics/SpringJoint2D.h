#pragma once
// A spring between this node's Rigidbody2D and `connectedBody` (or a fixed point of the world
// when there is none). Anchors are in each body's own space; with autoConfigureConnectedAnchor
// the connected anchor is taken where this anchor is when the joint is made, and with
// autoConfigureDistance the rest length is the distance at that moment. A frequency of 0 makes
// the link rigid. Enabling makes the joint (as soon as both bodies exist), disabling or
// destroying the component removes it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class b2Joint;

namespace engine {

template <class T>
class TypeBuilder;
class Rigidbody2D;

class SpringJoint2D : public Component {
    SPROUT_OBJECT(SpringJoint2D, Component)
public:
    // How far a spring may stretch, in world units: far beyond any scene.
    static constexpr float kSpringMaxLength = 1.0e6f;

    ~SpringJoint2D() override;

    Rigidbody2D* GetConnectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody2D* body);
    Vector2 GetAnchor() const { return anchor_; }
    void SetAnchor(const Vector2& a);
    Vector2 GetConnectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const Vector2& a);
    float GetDistance() const { return distance_; }
    void SetDistance(float d);
    float GetFrequency() const { return frequency_; }
    void SetFrequency(float f);
    float GetDampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float d);

    bool autoConfigureDistance = true;
    bool autoConfigureConnectedAnchor = true;
    bool enableCollision = false;

    bool HasJoint() const { return joint_ != nullptr; }
    // The physics world calls these.
    void EnsureJoint();
    void JointGone() { joint_ = nullptr; }

    static void Reflect(TypeBuilder<SpringJoint2D>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Remake();
    void DestroyJoint();

    Ref<Rigidbody2D> connectedBody_;
    Vector2 anchor_;
    Vector2 connectedAnchor_;
    float distance_ = 0.005f;
    float frequency_ = 1;
    float dampingRatio_ = 0;
    b2Joint* joint_ = nullptr;
    bool registered_ = false;
};

}  // namespace engine

/*
 * Keeps one Box2D distance joint in step with the component's settings. EnsureJoint builds it from
 * the stored fields, and each setter stores its value and then calls Remake, which acts only when
 * a joint is already there. When a body is still lacking, joint_ stays null and a later
 * EnsureJoint can try again. The component is registered with the physics world from OnEnable to
 * OnDisable, whether or not the joint could be made.
 */
#include "engine/physics/SpringJoint2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Node.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

SpringJoint2D::~SpringJoint2D() {
    DestroyJoint();
    if (registered_) PhysicsWorld2D::Get().RemoveJoint(this);
}

void SpringJoint2D::OnEnable() {
    PhysicsWorld2D::Get().AddJoint(this);
    registered_ = true;
    EnsureJoint();
}

void SpringJoint2D::OnDisable() {
    DestroyJoint();
    PhysicsWorld2D::Get().RemoveJoint(this);
    registered_ = false;
}

// Leaves registered_ false, so the destructor does not call RemoveJoint again.
void SpringJoint2D::OnDestroy() { OnDisable(); }

void SpringJoint2D::DestroyJoint() {
    if (!joint_) return;
    b2Joint* j = joint_;
    joint_ = nullptr;
    PhysicsWorld2D::Get().B2().DestroyJoint(j);
}

// Without a joint the new setting just waits in its field for the next EnsureJoint. The rebuild
// can also end with no joint, for example when the new connected body has no b2Body yet.
void SpringJoint2D::Remake() {
    if (!joint_) return;
    DestroyJoint();
    EnsureJoint();
}

void SpringJoint2D::EnsureJoint() {
    if (joint_ || !IsActiveAndEnabled() || !GetNode()) return;
    Rigidbody2D* own = GetNode()->GetComponent<Rigidbody2D>();
    if (!own || !own->GetB2Body()) return;
    PhysicsWorld2D& w = PhysicsWorld2D::Get();
    b2Body* a = own->GetB2Body();
    b2Body* b = nullptr;
    // If WasSet() is true but the body is missing, no joint is made; the link does not fall back
    // to the ground body. A joint from a body to itself is refused too, as Box2D needs two
    // different bodies.
    if (connectedBody_.WasSet()) {
        Rigidbody2D* other = connectedBody_.Get();
        if (!other || !other->GetB2Body() || other == own) return;
        b = other->GetB2Body();
    } else {
        b = w.GroundBody();
    }
    b2Vec2 worldA = a->GetWorldPoint(b2Vec2(anchor_.x, anchor_.y));
    if (autoConfigureConnectedAnchor) {
        // With worldA at (3, 2) and an unrotated b at (1, 2), the connected anchor becomes (2, 0).
        // Both anchors then coincide, so an automatic distance comes out as 0 and is raised to
        // b2_linearSlop.
        b2Vec2 local = b->GetLocalPoint(worldA);
        connectedAnchor_ = {local.x, local.y};
    }
    b2Vec2 worldB = b->GetWorldPoint(b2Vec2(connectedAnchor_.x, connectedAnchor_.y));
    if (autoConfigureDistance) distance_ = std::max(b2Distance(worldA, worldB), b2_linearSlop);
    b2DistanceJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA.Set(anchor_.x, anchor_.y);
    def.localAnchorB.Set(connectedAnchor_.x, connectedAnchor_.y);
    def.length = distance_;
    def.collideConnected = enableCollision;
    if (frequency_ > 0) {
        // A far but finite upper limit: the solver multiplies the limit's bias by the joint's
        // mass, and between two bodies that are not dynamic that mass is 0; an infinite bias
        // would make it 0 x inf, turning the kinematic body's position into NaN.
        def.minLength = 0;
        def.maxLength = kSpringMaxLength;
        // Stiffness depends on the bodies' masses at this moment: 1 Hz with a mass of 2 against
        // the ground gives 2 * (2 * pi)^2, about 79. A later change of mass has no effect until
        // the joint is remade.
        b2LinearStiffness(def.stiffness, def.damping, frequency_, dampingRatio_, a, b);
    } else {
        // Equal limits leave no play, and stiffness stays at its default of 0, so the link acts as
        // a rod.
        def.minLength = def.maxLength = distance_;
    }
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = w.B2().CreateJoint(&def);
}

// The auto-configure flags are left alone, so while they are on, the rebuild takes anchor and rest
// length afresh from where the bodies are now.
void SpringJoint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody_ = Ref<Rigidbody2D>(body);
    Remake();
}

void SpringJoint2D::SetAnchor(const Vector2& a) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y)) return;
    anchor_ = a;
    Remake();
}

void SpringJoint2D::SetConnectedAnchor(const Vector2& a) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y)) return;
    connectedAnchor_ = a;
    // Must be cleared before Remake, or EnsureJoint would overwrite the anchor just given.
    // SetDistance does the same with its own flag.
    autoConfigureConnectedAnchor = false;
    Remake();
}

void SpringJoint2D::SetDistance(float d) {
    if (!std::isfinite(d)) return;
    distance_ = std::max(d, b2_linearSlop);
    autoConfigureDistance = false;
    Remake();
}

void SpringJoint2D::SetFrequency(float f) {
    // A negative frequency becomes 0, which selects the rigid link; NaN or infinity falls back to
    // 1.
    frequency_ = std::isfinite(f) ? std::max(0.f, f) : 1.f;
    Remake();
}

void SpringJoint2D::SetDampingRatio(float d) {
    dampingRatio_ = std::isfinite(d) ? std::clamp(d, 0.f, 1.f) : 0.f;
    Remake();
}

void SpringJoint2D::Reflect(TypeBuilder<SpringJoint2D>& t) {
    t.Base<Component>()
        .Property("connectedBody", &SpringJoint2D::GetConnectedBody, &SpringJoint2D::SetConnectedBody, true)
        .Property("anchor", &SpringJoint2D::GetAnchor, &SpringJoint2D::SetAnchor, true)
        .Property("connectedAnchor", &SpringJoint2D::GetConnectedAnchor, &SpringJoint2D::SetConnectedAnchor, true)
        .Property("distance", &SpringJoint2D::GetDistance, &SpringJoint2D::SetDistance, true)
        .Property("frequency", &SpringJoint2D::GetFrequency, &SpringJoint2D::SetFrequency, true)
        .Property("dampingRatio", &SpringJoint2D::GetDampingRatio, &SpringJoint2D::SetDampingRatio, true)
        // After the properties, so a copy keeps the flags the properties' setters clear.
        .Field("autoConfigureDistance", &SpringJoint2D::autoConfigureDistance)
        .Field("autoConfigureConnectedAnchor", &SpringJoint2D::autoConfigureConnectedAnchor)
        .Field("enableCollision", &SpringJoint2D::enableCollision);
}

}  // namespace engine

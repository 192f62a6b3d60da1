/*
 * Couples a node to a Box2D body that is created on enable and destroyed on disable. Settings are
 * kept in members, so a setter works without a body: it stores the value and passes it on if a
 * body exists, and CreateBody copies the stored values into a new one. Getters of moving state
 * prefer the live body, and DestroyBody saves its velocities back. Public angles are in degrees,
 * Box2D's in radians. A requested move is only stored; BeginMove turns it into a velocity before
 * the step and EndMove settles the final pose after it.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        // Dynamic takes this branch, and so does any value outside the enum.
        default: return b2_dynamicBody;
    }
}
float FiniteRigidbody2D(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

// Disable, destroy and the destructor can follow one another; the null check in DestroyBody makes
// the later calls do nothing.
Rigidbody2D::~Rigidbody2D() { DestroyBody(); }

void Rigidbody2D::OnEnable() { CreateBody(); }
void Rigidbody2D::OnDisable() { DestroyBody(); }
void Rigidbody2D::OnDestroy() { DestroyBody(); }

void Rigidbody2D::CreateBody() {
    // An existing body is kept, so a second call cannot create another one and lose the first.
    if (link_.body || !GetNode()) return;
    PhysicsWorld2D& w = PhysicsWorld2D::Get();
    link_.transform = GetTransform();
    link_.rigidbody = this;
    link_.position = link_.transform->GetPosition();
    link_.rotation = link_.transform->GetRotation();
    link_.scale = link_.transform->GetLossyScale();
    Vector3 e = link_.rotation.EulerAngles();
    // A 2D body has only the angle about z, so the node's x and y angles are kept aside here.
    link_.tilt = {e.x, e.y, 0};
    b2BodyDef def;
    def.type = ToB2(bodyType_);
    def.position.Set(link_.position.x, link_.position.y);
    def.angle = e.z * kDeg2Rad;
    def.linearVelocity.Set(velocity_.x, velocity_.y);
    def.angularVelocity = angularVelocity_ * kDeg2Rad;
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = freezeRotation_;
    def.bullet = detection_ == CollisionDetectionMode2D::Continuous;
    def.enabled = simulated_;
    link_.body = w.B2().CreateBody(&def);
    w.AddBody(&link_);
    // Colliders of the node move from their own static bodies onto this one.
    for (Collider2D* c : GetNode()->GetComponents<Collider2D>()) {
        if (!c->IsActiveAndEnabled()) continue;
        c->Detach();
        c->Attach();
    }
    // Runs last because the attached colliders determine the mass that Box2D computes, which is
    // then scaled to mass_.
    RefreshMass();
}

void Rigidbody2D::DestroyBody() {
    if (!link_.body) return;
    PhysicsWorld2D& w = PhysicsWorld2D::Get();
    // Read while the body still exists: the getters fall back to these members afterwards, and
    // CreateBody starts the next body with them.
    velocity_ = GetVelocity();
    angularVelocity_ = GetAngularVelocity();
    // The list is gathered before any Detach, since it is chosen by the attachment that Detach is
    // about to undo. The same list is used again below for the colliders that stay enabled.
    std::vector<Collider2D*> mine;
    if (Node* n = GetNode())
        for (Collider2D* c : n->GetComponents<Collider2D>())
            if (c->GetAttachedRigidbody() == this) mine.push_back(c);
    for (Collider2D* c : mine) c->Detach();
    w.RemoveBody(&link_);
    w.B2().DestroyBody(link_.body);
    // Cleared before the Attach calls below, so that GetB2Body no longer hands out the destroyed
    // body.
    link_.body = nullptr;
    // Drops any requested or running move; otherwise EndMove could snap a later body to the old
    // target.
    moving_ = turning_ = moveActive_ = false;
    // Colliders that stay enabled fall back to static bodies of their own.
    if (GetNode() && GetNode()->GetActiveInHierarchy() && !IsDestroyPending())
        for (Collider2D* c : mine)
            if (c->IsActiveAndEnabled()) c->Attach();
    // Delivery waits until body, link and colliders are all in their new state, because report
    // handlers may look at them.
    w.FlushIfIdle();
}

// Lets Box2D compute mass and inertia from the fixtures, then scales both by the same factor so
// that the body weighs mass_ and its mass distribution is kept. With a computed mass of 4, inertia
// 2 and mass_ 1, k is 0.25 and the inertia becomes 0.5. Bodies that are not dynamic are skipped,
// as Box2D gives them no mass.
void Rigidbody2D::RefreshMass() {
    b2Body* b = link_.body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    if (md.mass > 0 && mass_ > 0) {
        float k = mass_ / md.mass;
        md.mass = mass_;
        md.I *= k;
        b->SetMassData(&md);
    }
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    // The value may come from a plain integer, so anything outside 0 to 2 becomes Dynamic.
    if (static_cast<int>(type) < 0 || static_cast<int>(type) > 2) type = RigidbodyType2D::Dynamic;
    if (bodyType_ == type) return;
    bodyType_ = type;
    if (link_.body) {
        link_.body->SetType(ToB2(type));
        // Box2D's SetType recomputes the mass from the fixtures, which would replace the
        // configured mass without this call.
        RefreshMass();
    }
}

void Rigidbody2D::SetSimulated(bool s) {
    simulated_ = s;
    if (link_.body) {
        link_.body->SetEnabled(s);
        // Disabling a body ends its contacts in Box2D, so there may be reports to deliver.
        PhysicsWorld2D::Get().FlushIfIdle();
    }
}

Vector2 Rigidbody2D::GetVelocity() const {
    if (!link_.body) return velocity_;
    b2Vec2 v = link_.body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(const Vector2& v) {
    // Each component is checked by itself: (NaN, 3) is stored as (0, 3).
    velocity_ = {FiniteRigidbody2D(v.x, 0), FiniteRigidbody2D(v.y, 0)};
    if (link_.body) link_.body->SetLinearVelocity(b2Vec2(velocity_.x, velocity_.y));
}

float Rigidbody2D::GetAngularVelocity() const {
    return link_.body ? link_.body->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float d) {
    angularVelocity_ = FiniteRigidbody2D(d, 0);
    if (link_.body) link_.body->SetAngularVelocity(angularVelocity_ * kDeg2Rad);
}

void Rigidbody2D::SetGravityScale(float s) {
    // The fallback is 1, normal gravity, not 0; negative scales are accepted.
    gravityScale_ = FiniteRigidbody2D(s, 1);
    if (link_.body) link_.body->SetGravityScale(gravityScale_);
}

float Rigidbody2D::GetMass() const {
    // Box2D reports zero mass for static and kinematic bodies, so for those the configured value
    // is returned instead.
    if (link_.body && link_.body->GetType() == b2_dynamicBody) return link_.body->GetMass();
    return mass_;
}

void Rigidbody2D::SetMass(float m) {
    // Zero, negative and non-finite masses become a tiny positive one, which keeps mass_ usable as
    // the scaling target in RefreshMass.
    if (!std::isfinite(m) || m <= 0) m = 0.0001f;
    mass_ = m;
    RefreshMass();
}

void Rigidbody2D::SetDrag(float d) {
    drag_ = std::max(0.f, FiniteRigidbody2D(d, 0));
    if (link_.body) link_.body->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag_ = std::max(0.f, FiniteRigidbody2D(d, 0));
    if (link_.body) link_.body->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFreezeRotation(bool f) {
    freezeRotation_ = f;
    if (link_.body) link_.body->SetFixedRotation(f);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D m) {
    // Any value other than Continuous is stored as Discrete.
    detection_ = m == CollisionDetectionMode2D::Continuous ? m : CollisionDetectionMode2D::Discrete;
    if (link_.body) link_.body->SetBullet(detection_ == CollisionDetectionMode2D::Continuous);
}

Vector2 Rigidbody2D::GetPosition() const {
    if (link_.body) {
        b2Vec2 p = link_.body->GetPosition();
        return {p.x, p.y};
    }
    Transform* t = GetTransform();
    return t ? Vector2(t->GetPosition()) : Vector2{};
}

void Rigidbody2D::SetPosition(const Vector2& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    Transform* t = GetTransform();
    if (!t) return;
    Vector3 cur = t->GetPosition();
    // Only x and y change; the node keeps its depth.
    t->SetPosition({p.x, p.y, cur.z});
    if (link_.body) {
        link_.body->SetTransform(b2Vec2(p.x, p.y), link_.body->GetAngle());
        // Node, body and recorded pose are changed together, so the three agree after the call.
        // The velocity is untouched.
        link_.position = t->GetPosition();
    }
}

float Rigidbody2D::GetRotation() const {
    // The body's angle is not wrapped: after SetRotation(540) this returns 540, not 180.
    if (link_.body) return link_.body->GetAngle() * kRad2Deg;
    Transform* t = GetTransform();
    return t ? t->GetEulerAngles().z : 0.f;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!std::isfinite(degrees)) return;
    Transform* t = GetTransform();
    if (!t) return;
    Vector3 e = t->GetEulerAngles();
    t->SetRotation(Quaternion::Euler(e.x, e.y, degrees));
    if (link_.body) {
        link_.body->SetTransform(link_.body->GetPosition(), degrees * kDeg2Rad);
        link_.rotation = t->GetRotation();
    }
}

// An impulse changes the velocity at once, while a force is gathered and acts over the next step.
// For a mass of 2, an impulse of 4 adds 2 to the speed; a force of 4 over a 0.02 s step adds 0.04.
// Unlike a velocity, a push given without a body is dropped, not stored.
void Rigidbody2D::AddForce(const Vector2& f, ForceMode2D mode) {
    if (!link_.body || !std::isfinite(f.x) || !std::isfinite(f.y)) return;
    if (mode == ForceMode2D::Impulse)
        link_.body->ApplyLinearImpulseToCenter(b2Vec2(f.x, f.y), true);
    else
        link_.body->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
}

// The point is in world space; a push off the centre of mass also turns the body.
void Rigidbody2D::AddForceAtPosition(const Vector2& f, const Vector2& p, ForceMode2D mode) {
    if (!link_.body || !std::isfinite(f.x) || !std::isfinite(f.y) || !std::isfinite(p.x) || !std::isfinite(p.y)) return;
    if (mode == ForceMode2D::Impulse)
        link_.body->ApplyLinearImpulse(b2Vec2(f.x, f.y), b2Vec2(p.x, p.y), true);
    else
        link_.body->ApplyForce(b2Vec2(f.x, f.y), b2Vec2(p.x, p.y), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!link_.body || !std::isfinite(torque)) return;
    if (mode == ForceMode2D::Impulse)
        link_.body->ApplyAngularImpulse(torque, true);
    else
        link_.body->ApplyTorque(torque, true);
}

void Rigidbody2D::MovePosition(const Vector2& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    // Nothing moves yet. A second call before the step replaces the target, and MoveRotation is
    // tracked separately so either can be requested alone.
    moving_ = true;
    moveTarget_ = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!std::isfinite(degrees)) return;
    turning_ = true;
    turnTarget_ = degrees;
}

bool Rigidbody2D::IsAwake() const { return link_.body && link_.body->IsAwake(); }
void Rigidbody2D::WakeUp() {
    if (link_.body) link_.body->SetAwake(true);
}
void Rigidbody2D::Sleep() {
    // Box2D also zeroes the velocities and pending forces of a body that is put to sleep.
    if (link_.body) link_.body->SetAwake(false);
}

// Picks the velocity that covers the distance in exactly one step, so Box2D meets what lies on the
// way. From x = 1 to x = 2 with dt = 0.02 the speed is 50. With a dt of zero or less the request
// stays pending, which also avoids dividing by zero.
void Rigidbody2D::BeginMove(float dt) {
    if (!link_.body || (!moving_ && !turning_) || dt <= 0) return;
    b2Body* b = link_.body;
    savedVelocity_ = GetVelocity();
    // Kept in radians per second, as Box2D gives it, unlike angularVelocity_; EndMove hands it
    // back unconverted.
    savedAngular_ = b->GetAngularVelocity();
    b2Vec2 pos = b->GetPosition();
    float angle = b->GetAngle();
    // The part that was not requested targets the current value, so its velocity is zero during
    // the step.
    b2Vec2 target = moving_ ? b2Vec2(moveTarget_.x, moveTarget_.y) : pos;
    float targetAngle = turning_ ? turnTarget_ * kDeg2Rad : angle;
    b->SetLinearVelocity(b2Vec2((target.x - pos.x) / dt, (target.y - pos.y) / dt));
    b->SetAngularVelocity((targetAngle - angle) / dt);
    // Needed when the computed velocity is zero, since Box2D's velocity setters wake a body only
    // for a nonzero value.
    b->SetAwake(true);
    // Both targets are written back, requested or not, because EndMove applies the full pose.
    moveTarget_ = {target.x, target.y};
    turnTarget_ = targetAngle * kRad2Deg;
    moveActive_ = true;
    moving_ = turning_ = false;
}

void Rigidbody2D::EndMove() {
    if (!moveActive_ || !link_.body) return;
    moveActive_ = false;
    b2Body* b = link_.body;
    // Contacts or damping can leave a dynamic body short of the target, so the pose is set
    // outright. The velocities from before the move then return, or the body would carry on at the
    // sweep speed.
    b->SetTransform(b2Vec2(moveTarget_.x, moveTarget_.y), turnTarget_ * kDeg2Rad);
    b->SetLinearVelocity(b2Vec2(savedVelocity_.x, savedVelocity_.y));
    b->SetAngularVelocity(savedAngular_);
}

void Rigidbody2D::Reflect(TypeBuilder<Rigidbody2D>& t) {
    t.Base<Component>()
        .Property("bodyType", &Rigidbody2D::GetBodyType, &Rigidbody2D::SetBodyType, true)
        .Property("isKinematic", &Rigidbody2D::GetIsKinematic, &Rigidbody2D::SetIsKinematic)
        .Property("simulated", &Rigidbody2D::GetSimulated, &Rigidbody2D::SetSimulated, true)
        .Property("gravityScale", &Rigidbody2D::GetGravityScale, &Rigidbody2D::SetGravityScale, true)
        .Property("mass", &Rigidbody2D::GetMass, &Rigidbody2D::SetMass, true)
        .Property("drag", &Rigidbody2D::GetDrag, &Rigidbody2D::SetDrag, true)
        .Property("angularDrag", &Rigidbody2D::GetAngularDrag, &Rigidbody2D::SetAngularDrag, true)
        .Property("freezeRotation", &Rigidbody2D::GetFreezeRotation, &Rigidbody2D::SetFreezeRotation, true)
        .Property("collisionDetectionMode", &Rigidbody2D::GetCollisionDetectionMode,
                  &Rigidbody2D::SetCollisionDetectionMode, true)
        .Property("velocity", &Rigidbody2D::GetVelocity, &Rigidbody2D::SetVelocity, true)
        .Property("angularVelocity", &Rigidbody2D::GetAngularVelocity, &Rigidbody2D::SetAngularVelocity, true)
        .Property("position", &Rigidbody2D::GetPosition, &Rigidbody2D::SetPosition)
        .Property("rotation", &Rigidbody2D::GetRotation, &Rigidbody2D::SetRotation)
        .Method("AddForce", [](Rigidbody2D* r, Vector2 f, int mode) { r->AddForce(f, mode == 1 ? ForceMode2D::Impulse : ForceMode2D::Force); }, Optional{1})
        .Method("AddForceAtPosition", [](Rigidbody2D* r, Vector2 f, Vector2 p, int mode) {
            // Script-side modes are integers: 1 means impulse and every other value means force.
            r->AddForceAtPosition(f, p, mode == 1 ? ForceMode2D::Impulse : ForceMode2D::Force);
        }, Optional{1})
        .Method("AddTorque", [](Rigidbody2D* r, float torque, int mode) { r->AddTorque(torque, mode == 1 ? ForceMode2D::Impulse : ForceMode2D::Force); }, Optional{1})
        .Method("MovePosition", &Rigidbody2D::MovePosition)
        .Method("MoveRotation", &Rigidbody2D::MoveRotation)
        .Method("IsAwake", &Rigidbody2D::IsAwake)
        .Method("IsSleeping", &Rigidbody2D::IsSleeping)
        .Method("WakeUp", &Rigidbody2D::WakeUp)
        .Method("Sleep", &Rigidbody2D::Sleep);
}

}  // namespace engine

/*
 * Ties a component's shapes to a Box2D body and keeps the two in step. Attach picks the body,
 * either the rigidbody's or a static one held in own_, and CreateFixtures fills it from the
 * subclass's BuildShapes; Detach undoes both. GetB2Body tells which of the two bodies is in use. A
 * new offset goes through Rebuild, while friction, bounciness and the sensor flag are written
 * straight into the live fixtures.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeBuilder2D.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

// The subclass part is already gone here, so Detach must not come to call BuildShapes, which is
// pure virtual in this class.
Collider2D::~Collider2D() { Detach(); }

void Collider2D::OnEnable() { Attach(); }
void Collider2D::OnDisable() { Detach(); }
void Collider2D::OnDestroy() { Detach(); }

int Collider2D::GetLayer() const { return GetNode() ? GetNode()->GetLayer() : 0; }

b2Body* Collider2D::GetB2Body() const {
    if (rigidbody_) return rigidbody_->GetB2Body();
    return own_.body;
}

void Collider2D::Attach() {
    // A second call does nothing once there are fixtures or a body of its own.
    if (!fixtures_.empty() || own_.body || !GetNode() || !IsActiveAndEnabled()) return;
    PhysicsWorld2D& w = PhysicsWorld2D::Get();
    Rigidbody2D* rb = GetNode()->GetComponent<Rigidbody2D>();
    // A rigidbody that has no Box2D body yet counts as none, and the collider gets a static body
    // instead.
    if (rb && rb->GetB2Body()) {
        rigidbody_ = rb;
        CreateFixtures(rb->GetB2Body());
        rb->RefreshMass();
    } else {
        Transform* t = GetTransform();
        own_.transform = t;
        own_.collider = this;
        // These copies are the baseline for spotting later placement changes, so they must match
        // the pose given to the body below.
        own_.position = t->GetPosition();
        own_.rotation = t->GetRotation();
        own_.scale = t->GetLossyScale();
        Vector3 e = own_.rotation.EulerAngles();
        own_.tilt = {e.x, e.y, 0};
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(own_.position.x, own_.position.y);
        // Box2D takes radians: a turn of 90 degrees becomes about 1.571.
        def.angle = e.z * kDeg2Rad;
        own_.body = w.B2().CreateBody(&def);
        w.AddBody(&own_);
        CreateFixtures(own_.body);
    }
    if (isTrigger_ && !inTriggerList_) {
        w.AddTrigger(this);
        inTriggerList_ = true;
    }
}

void Collider2D::Detach() {
    // With nothing to undo, only the link is dropped and the world is not touched. This is the
    // usual path when the destructor follows an earlier Detach.
    if (fixtures_.empty() && !own_.body && !inTriggerList_) {
        rigidbody_ = nullptr;
        return;
    }
    PhysicsWorld2D& w = PhysicsWorld2D::Get();
    // Fixtures go first, because finding their body needs rigidbody_ or own_.body, and both are
    // cleared below.
    DestroyFixtures();
    if (own_.body) {
        w.RemoveBody(&own_);
        w.B2().DestroyBody(own_.body);
        own_.body = nullptr;
    }
    if (rigidbody_) {
        // By the time RefreshMass runs, this collider has neither fixtures nor a link to the
        // rigidbody.
        Rigidbody2D* rb = rigidbody_;
        rigidbody_ = nullptr;
        rb->RefreshMass();
    }
    if (inTriggerList_) {
        w.RemoveTrigger(this);
        inTriggerList_ = false;
    }
    w.ForgetCollider(this);
}

void Collider2D::CreateFixtures(b2Body* body) {
    Transform* t = GetTransform();
    Vector3 s = t->GetLossyScale();
    builtScale_ = s;
    ShapeBuilder2D builder({s.x, s.y}, offset_, GetNode()->GetName());
    BuildShapes(builder);
    for (auto& shape : builder.Shapes()) {
        b2FixtureDef def;
        // CreateFixture clones the shape, so the builder and its shapes may die at the end of this
        // function.
        def.shape = shape.get();
        def.density = 1;
        def.friction = friction_;
        def.restitution = bounciness_;
        def.isSensor = isTrigger_;
        // Code that is handed only a fixture can get back to its collider through this pointer.
        def.userData.pointer = reinterpret_cast<uintptr_t>(this);
        fixtures_.push_back(body->CreateFixture(&def));
    }
}

void Collider2D::DestroyFixtures() {
    if (fixtures_.empty()) return;
    b2Body* body = GetB2Body();
    // The list is moved out first, so fixtures_ is already empty while Box2D destroys the fixtures
    // and reports their contacts as ended.
    auto list = std::move(fixtures_);
    fixtures_.clear();
    if (body)
        for (b2Fixture* f : list) body->DestroyFixture(f);
}

bool Collider2D::ScaleChanged() const {
    Transform* t = GetTransform();
    // The compare is of bytes, so even a change from 0 to -0 counts.
    return t && !Body2D::Same(t->GetLossyScale(), builtScale_);
}

void Collider2D::Rebuild() {
    b2Body* body = GetB2Body();
    // Without a body the new property value is only stored, and a later Attach builds from it.
    if (!body) return;
    PhysicsWorld2D& w = PhysicsWorld2D::Get();
    w.BeginRebuild(this);
    DestroyFixtures();
    CreateFixtures(body);
    w.EndRebuild();
    if (rigidbody_) rigidbody_->RefreshMass();
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    for (b2Fixture* f : fixtures_) {
        f->SetSensor(trigger);
        // Refilter has Box2D filter the existing contacts again and look for new pairs.
        f->Refilter();
    }
    if (!HasShapes() && !own_.body) return;
    PhysicsWorld2D& w = PhysicsWorld2D::Get();
    if (trigger && !inTriggerList_) {
        w.AddTrigger(this);
        inTriggerList_ = true;
    } else if (!trigger && inTriggerList_) {
        w.RemoveTrigger(this);
        inTriggerList_ = false;
        w.EndTriggerPairsOf(this, true);
    }
}

void Collider2D::SetOffset(const Vector2& o) {
    if (!std::isfinite(o.x) || !std::isfinite(o.y)) return;
    offset_ = o;
    Rebuild();
}

void Collider2D::SetFriction(float f) {
    // A negative value becomes 0, and NaN or infinity falls back to 0.4. Box2D mixes friction when
    // a contact is created, so contacts that already exist keep their old value.
    friction_ = std::isfinite(f) ? std::max(0.f, f) : 0.4f;
    for (b2Fixture* fx : fixtures_) fx->SetFriction(friction_);
}

void Collider2D::SetBounciness(float b) {
    bounciness_ = std::isfinite(b) ? std::max(0.f, b) : 0.f;
    for (b2Fixture* fx : fixtures_) fx->SetRestitution(bounciness_);
}

Rect Collider2D::GetBounds() const {
    if (fixtures_.empty()) return {};
    PhysicsWorld2D::Get().SyncIfAuto();
    b2Body* body = GetB2Body();
    b2AABB box;
    box.lowerBound.SetZero();
    box.upperBound.SetZero();
    bool first = true;
    for (b2Fixture* f : fixtures_) {
        for (int c = 0; c < f->GetShape()->GetChildCount(); ++c) {
            b2AABB a;
            f->GetShape()->ComputeAABB(&a, body->GetTransform(), c);
            // Polygons and edges carry a thin skin; the bounds are those of the geometry.
            if (f->GetShape()->GetType() != b2Shape::e_circle) {
                // Box2D pads each side by the radius: with a skin of 0.01 a box 1 wide measures
                // 1.02, and this brings it back to 1.
                float r = f->GetShape()->m_radius;
                a.lowerBound += b2Vec2(r, r);
                a.upperBound -= b2Vec2(r, r);
            }
            // Starting from the first child's box, not the zeroed one, keeps the world origin from
            // being pulled into the bounds.
            if (first) box = a;
            else box.Combine(a);
            first = false;
        }
    }
    // The result is a corner and a size: corners (1, 2) and (4, 6) give {1, 2, 3, 4}.
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x, box.upperBound.y - box.lowerBound.y};
}

bool Collider2D::OverlapPoint(const Vector2& p) const {
    if (fixtures_.empty()) return false;
    PhysicsWorld2D::Get().SyncIfAuto();
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint(b2Vec2(p.x, p.y))) return true;
    return false;
}

bool Collider2D::IsTouching(const Collider2D* other) const {
    return other && PhysicsWorld2D::Get().AreTouching(this, other);
}

int Collider2D::OverlapCollider(int layerMask, std::span<Collider2D*> results) const {
    return Physics2D::OverlapCollider(this, layerMask, results);
}

void Collider2D::Reflect(TypeBuilder<Collider2D>& t) {
    t.Base<Component>()
        .Property("isTrigger", &Collider2D::GetIsTrigger, &Collider2D::SetIsTrigger, true)
        .Property("offset", &Collider2D::GetOffset, &Collider2D::SetOffset, true)
        .Property("friction", &Collider2D::GetFriction, &Collider2D::SetFriction, true)
        .Property("bounciness", &Collider2D::GetBounciness, &Collider2D::SetBounciness, true)
        .Property("attachedRigidbody", &Collider2D::GetAttachedRigidbody)
        .Property("bounds", &Collider2D::GetBounds)
        .Property("layer", &Collider2D::GetLayer)
        .Method("OverlapPoint", &Collider2D::OverlapPoint)
        .Method("IsTouching", &Collider2D::IsTouching)
        .Method("OverlapCollider", [](Collider2D* c, Value layerMask, int max) {
            // A limit of 0 or less means 16, and 5000 is cut to 1024. A nil mask becomes -1, which
            // has every layer bit set.
            std::vector<Collider2D*> buf(static_cast<size_t>(std::clamp(max <= 0 ? 16 : max, 1, 1024)));
            int n = c->OverlapCollider(layerMask.IsNil() ? -1 : static_cast<int>(layerMask.AsInt(-1)), buf);
            ValueList out;
            for (int i = 0; i < n; ++i) out.emplace_back(static_cast<Object*>(buf[static_cast<size_t>(i)]));
            return Value(std::move(out));
        }, Optional{2});
}

}  // namespace engine

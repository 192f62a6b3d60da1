/*
 * Links physics contacts to callbacks and to a delayed removal of the node. Contacts go through
 * Report, which looks up the other node's tag in the enter or leave table. A solid collision may
 * also queue a burst time in bursts_; OnTick later plays it through PlayParticle, which sets
 * destroyAt_, and OnTick destroys the node once that passes. SetLifeTime writes the same deadline,
 * so both ways of removal share one timer.
 */
#include "interaction/RigidBodyBhv.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/collision3d/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace {
void RigidBodyBhvSet(RigidBodyBhv::Table& table, const std::string& name, ActionEx act, bool once) {
    // Removing the old entry first keeps one callback per name, so a new registration replaces the
    // old one. An empty action therefore just unregisters the name.
    std::erase_if(table, [&](const auto& e) { return e.first == name; });
    if (act) table.emplace_back(name, std::make_shared<CallBackFun>(std::move(act), once));
}
}  // namespace

// Looks up only references that are still empty, so it can be called repeatedly and keeps those
// already set.
void RigidBodyBhv::Take() {
    if (!Rigidbody2D) Rigidbody2D = engine::Ref<engine::Rigidbody2D>(GetNode()->GetComponent<engine::Rigidbody2D>());
    if (!box) box = engine::Ref<engine::Collider2D>(GetNode()->GetComponent<engine::Collider2D>());
}

void RigidBodyBhv::OnStart() {
    Take();
    if (AutoTrigger)
        if (engine::Collider2D* c = box.Get()) c->SetIsTrigger(true);
}

void RigidBodyBhv::AddForce(const engine::Vector2& force) {
    Take();  // a force may come before the first run (a freshly made copy)
    engine::Rigidbody2D* body = Rigidbody2D.Get();
    if (!body) return;
    // The body is made dynamic before the push, because forces do not move a kinematic or static
    // body.
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    IsActive = true;
    body->AddForce(force, engine::ForceMode2D::Force);
}

// Clamped at 0 because a negative destroyAt_ means that no removal is planned.
void RigidBodyBhv::SetLifeTime(float time) { destroyAt_ = engine::Time::time() + std::max(0.f, time); }

void RigidBodyBhv::SetCollectionEvent(const std::string& name, ActionEx act, bool once) {
    RigidBodyBhvSet(collEvents, name, std::move(act), once);
}

void RigidBodyBhv::SetCollectionLeaveEvent(const std::string& name, ActionEx act, bool once) {
    RigidBodyBhvSet(collLeaveEvents, name, std::move(act), once);
}

void RigidBodyBhv::ClearAllEvents() {
    collEvents.clear();
    collLeaveEvents.clear();
}

// The names in the table are compared with the other node's tag, not with its name. A contact
// without a node or without a matching entry is ignored.
void RigidBodyBhv::Report(Table& table, engine::Node* other) {
    if (!other) return;
    auto it = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == other->GetTag(); });
    if (it == table.end()) return;
    // This copy shares ownership of the record, which must outlive the call even if the callback
    // clears or replaces table entries.
    CallBackFunPtr rec = it->second;
    rec->Call(engine::Value(other->GetTransform()));
}

void RigidBodyBhv::OnTriggerEnter2D(engine::Collider2D* other) { Report(collEvents, other ? other->GetNode() : nullptr); }

void RigidBodyBhv::OnTriggerExit2D(engine::Collider2D* other) {
    Report(collLeaveEvents, other ? other->GetNode() : nullptr);
}

// Exits from 3D triggers use the same leave table as the 2D ones.
void RigidBodyBhv::OnTriggerExit(engine::Collider* other) { Report(collLeaveEvents, other ? other->GetNode() : nullptr); }

void RigidBodyBhv::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (!Rigidbody2D) return;
    engine::Node* other = collision.GetGameObject();
    engine::Log::Info("RigidBodyBhv " + GetName() + " collides with tag " + (other ? other->GetTag() : std::string()) +
                      " name " + (other ? other->GetName() : std::string()));
    // The callback run by Report may destroy this component, so self is tested before any member
    // is touched again.
    engine::Ref<RigidBodyBhv> self(this);
    Report(collEvents, other);
    if (self && AutoDestroy) bursts_.push_back(engine::Time::time() + kBurstDelay);
}

void RigidBodyBhv::PlayParticle() {
    engine::Node* n = GetNode();
    // The collider goes off first, so the vanishing node causes no further contacts through it.
    if (engine::Collider2D* c = box.Get()) c->SetEnabled(false);
    if (auto* sprite = n->GetComponent<engine::SpriteRenderer>()) {
        sprite->SetEnabled(false);
    } else {
        // The children are listed before any is destroyed, so the loop does not depend on a child
        // list that may change under it.
        std::vector<engine::Node*> kids;
        for (auto& k : n->Children()) kids.push_back(k.get());
        for (engine::Node* k : kids) engine::Object::Destroy(k);
    }
    if (auto* ps = n->GetComponent<engine::ParticleSystem>()) ps->Play();
    // The deadline can only move closer. At time 10, an unset deadline or one of 15 becomes 11,
    // while 10.5 stays.
    if (destroyAt_ < 0 || destroyAt_ > engine::Time::time() + kRemoveDelay) destroyAt_ = engine::Time::time() + kRemoveDelay;
}

void RigidBodyBhv::DestroySelf() { engine::Object::Destroy(GetNode()); }

void RigidBodyBhv::OnTick() {
    const double now = engine::Time::time() + 1e-9;
    // Removal comes before the bursts and drops those still queued, so none plays on a node being
    // destroyed.
    if (destroyAt_ >= 0 && now >= destroyAt_) {
        destroyAt_ = -1;
        bursts_.clear();
        DestroySelf();
        return;
    }
    for (size_t i = 0; i < bursts_.size();) {
        if (now < bursts_[i]) {
            ++i;
            continue;
        }
        // Erased before playing, so each entry plays once. The index stays put because the next
        // entry moves into this slot.
        bursts_.erase(bursts_.begin() + static_cast<std::ptrdiff_t>(i));
        PlayParticle();
    }
}

void RigidBodyBhv::Reflect(engine::TypeBuilder<RigidBodyBhv>& t) {
    t.Base<engine::Component>()
        .Field("Force", &RigidBodyBhv::Force, "force for ActiveForce")
        .Field("AutoDestroy", &RigidBodyBhv::AutoDestroy, "remove the node after a solid collision")
        .Field("Rigidbody2D", &RigidBodyBhv::Rigidbody2D, "its own body", false)
        .Field("IsActive", &RigidBodyBhv::IsActive, "a force has been applied", false)
        .Field("box", &RigidBodyBhv::box, "its own 2D collider", false)
        .Field("AutoTrigger", &RigidBodyBhv::AutoTrigger, "make the collider a trigger when it first runs")
        .Method("AddForce", &RigidBodyBhv::AddForce)
        .Method("ActiveForce", &RigidBodyBhv::ActiveForce)
        .Method("SetLifeTime", &RigidBodyBhv::SetLifeTime)
        .Method("SetCollectionEvent", &RigidBodyBhv::SetCollectionEvent, engine::Optional{2})
        .Method("SetCollectionLeaveEvent", &RigidBodyBhv::SetCollectionLeaveEvent, engine::Optional{2})
        .Method("ClearAllEvents", &RigidBodyBhv::ClearAllEvents)
        .Method("PlayParticle", &RigidBodyBhv::PlayParticle)
        .Method("DestroySelf", &RigidBodyBhv::DestroySelf);
}

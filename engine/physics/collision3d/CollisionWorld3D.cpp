/*
 * Steps the bodies, tests triggers against the other colliders, and compares the overlaps with the
 * remembered pairs to get enter, stay and exit events. Events are queued while the lists are being
 * worked on, and Deliver sends them out afterwards, because handlers may enable, disable or
 * destroy colliders. The counter step_ tells new, continuing and ended pairs apart. Changes made
 * outside a step, through Remove or TriggerChanged, queue their exits and deliver them straight
 * away.
 */
#include "engine/physics/collision3d/CollisionWorld3D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/ContactDispatcher.h"
#include "engine/physics/ContactHandlers.h"
#include "engine/physics/collision3d/Collider.h"
#include "engine/physics/collision3d/Rigidbody.h"

namespace engine {

struct CollisionWorld3D::Impl {
    struct Pair {
        // ka and kb serve only as identity and are kept in address order, so a pair is found
        // whichever collider comes first. Reach the colliders through a and b, which are checked
        // for null before delivery.
        const Collider* ka;
        const Collider* kb;
        Ref<Collider> a, b;
        long long enterStep = 0;
        long long seenStep = 0;
    };
    struct Event {
        ContactMessage message;
        Ref<Collider> a, b;
    };
    std::vector<Pair> pairs;
    std::vector<Event> queue;
    // Scratch of FindPairs, kept so that a step allocates nothing once the world is settled.
    std::vector<Shape3D> shapes;
    std::vector<Bounds> bounds;
    std::vector<Rigidbody*> owners;

    Pair* Find(const Collider* a, const Collider* b) {
        if (b < a) std::swap(a, b);
        for (auto& p : pairs)
            if (p.ka == a && p.kb == b) return &p;
        return nullptr;
    }
    static uint32_t Mask(Collider* c) { return c ? ContactDispatcher::ReceiverMask(c->GetNode(), c->ReceiverCache()) : 0; }
    void Queue(ContactMessage m, Collider* a, Collider* b) {
        // An event is dropped here when neither side's receiver mask has the bit for this message,
        // which keeps the queue short for colliders nobody listens to.
        if (!((Mask(a) | Mask(b)) & ContactDispatcher::Bit(m))) return;
        queue.push_back({m, Ref<Collider>(a), Ref<Collider>(b)});
    }
};

CollisionWorld3D& CollisionWorld3D::Get() {
    // Never deleted, so collider destructors that run late in shutdown can still call Get().
    static CollisionWorld3D* instance = new CollisionWorld3D();
    return *instance;
}

void CollisionWorld3D::Install(World& world) {
    CollisionWorld3D& w = Get();
    // Removing first keeps a repeated Install from registering the system twice.
    world.RemoveSystem(&w);
    world.AddSystem(FramePhase::FixedStep, &w);
}

CollisionWorld3D::CollisionWorld3D() : impl_(std::make_unique<Impl>()) {}
CollisionWorld3D::~CollisionWorld3D() = default;

void CollisionWorld3D::Add(Collider* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}

void CollisionWorld3D::Remove(Collider* c) {
    std::erase(colliders_, c);
    EndPairsOf(c);
    // During a step the exits stay queued, and Step delivers them once it has finished.
    if (!stepping_) Deliver();
}

void CollisionWorld3D::Add(Rigidbody* r) {
    if (std::find(bodies_.begin(), bodies_.end(), r) == bodies_.end()) bodies_.push_back(r);
}

void CollisionWorld3D::Remove(Rigidbody* r) { std::erase(bodies_, r); }

void CollisionWorld3D::TriggerChanged(Collider* c) {
    // A collider that stops being a trigger ends the pairs it made as a trigger.
    if (!c->GetIsTrigger()) {
        auto& pairs = impl_->pairs;
        for (size_t i = 0; i < pairs.size();) {
            auto& p = pairs[i];
            // Null when c is not part of this pair or the other collider is gone; such a pair is
            // left as it is.
            Collider* other = p.ka == c ? p.b.Get() : p.kb == c ? p.a.Get() : nullptr;
            // A pair whose other side is still a trigger remains valid and goes on.
            if (other && !other->GetIsTrigger()) {
                impl_->Queue(ContactMessage::TriggerExit, p.a.Get(), p.b.Get());
                pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        if (!stepping_) Deliver();
    }
}

void CollisionWorld3D::EndPairsOf(const Collider* c) {
    auto& pairs = impl_->pairs;
    for (size_t i = 0; i < pairs.size();) {
        if (pairs[i].ka == c || pairs[i].kb == c) {
            impl_->Queue(ContactMessage::TriggerExit, pairs[i].a.Get(), pairs[i].b.Get());
            pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void CollisionWorld3D::RunPhase(FramePhase phase) {
    if (phase == FramePhase::FixedStep) Step(Time::fixedDeltaTime());
}

void CollisionWorld3D::Step(float dt) {
    // Written as !(dt > 0) so that NaN is refused along with zero and negative steps.
    if (stepping_ || !(dt > 0) || !std::isfinite(dt)) return;
    stepping_ = true;
    ++step_;
    // Bodies move before FindPairs, so overlaps are judged at this step's positions.
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->Step(dt);
    FindPairs();
    // Must come before Deliver, so that handlers do not run with the world marked as stepping.
    stepping_ = false;
    Deliver();
}

void CollisionWorld3D::FindPairs() {
    Impl& impl = *impl_;
    size_t n = colliders_.size();
    std::vector<Shape3D>& shapes = impl.shapes;
    std::vector<Bounds>& bounds = impl.bounds;
    std::vector<Rigidbody*>& owners = impl.owners;
    shapes.resize(n);
    bounds.resize(n);
    owners.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // Shapes, boxes and owners are worked out once per collider here, not again for each pair
        // in the loops below.
        shapes[i] = colliders_[i]->WorldShape();
        bounds[i] = shapes[i].WorldBounds();
        owners[i] = colliders_[i]->GetAttachedRigidbody();
    }
    for (size_t i = 0; i < n; ++i) {
        Collider* t = colliders_[i];
        if (!t->GetIsTrigger()) continue;
        for (size_t j = 0; j < n; ++j) {
            if (i == j) continue;
            Collider* o = colliders_[j];
            if (o->GetIsTrigger() && j < i) continue;  // trigger pairs are looked at once
            // Colliders on one node, or under the same Rigidbody, never report each other.
            if (o->GetNode() == t->GetNode() || (owners[i] && owners[i] == owners[j])) continue;
            // The cheap test of axis-aligned boxes comes first and spares most distant pairs the
            // exact overlap test.
            if (!bounds[i].Intersects(bounds[j]) || !Shape3D::Overlap(shapes[i], shapes[j])) continue;
            if (auto* p = impl.Find(t, o)) {
                p->seenStep = step_;
                continue;
            }
            Impl::Pair p;
            p.ka = std::min<const Collider*>(t, o);
            p.kb = std::max<const Collider*>(t, o);
            p.a = Ref<Collider>(t);
            p.b = Ref<Collider>(o);
            // Equal step numbers hold back the stay report in the step of entry. A pair first seen
            // in step 7 gives enter in 7, stay in 8 if it still overlaps, and exit in 9 if it no
            // longer does.
            p.enterStep = p.seenStep = step_;
            impl.pairs.push_back(std::move(p));
            impl.Queue(ContactMessage::TriggerEnter, t, o);
        }
    }
    auto& pairs = impl.pairs;
    for (size_t i = 0; i < pairs.size();) {
        // The loop above stamped each pair that still overlaps, so an older stamp means the
        // overlap has ended.
        if (pairs[i].seenStep != step_) {
            impl.Queue(ContactMessage::TriggerExit, pairs[i].a.Get(), pairs[i].b.Get());
            pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            if (pairs[i].enterStep < step_) impl.Queue(ContactMessage::TriggerStay, pairs[i].a.Get(), pairs[i].b.Get());
            ++i;
        }
    }
}

namespace {
// Tells one side about the other. The message goes through the dispatcher with the other collider
// as its argument, and the callback serves components that implement TriggerHandler.
void DeliverSide3D(ContactMessage m, Collider* self, Collider* other) {
    Node* node = self->GetNode();
    if (!node) return;
    Value arg(static_cast<Object*>(other));
    ContactDispatcher::Deliver(node, m, std::span<const Value>(&arg, 1), [&](Component* c) {
        auto* h = dynamic_cast<TriggerHandler*>(c);
        if (!h) return;
        if (m == ContactMessage::TriggerEnter) h->OnTriggerEnter(other);
        else if (m == ContactMessage::TriggerStay) h->OnTriggerStay(other);
        else h->OnTriggerExit(other);
    });
}
}  // namespace

void CollisionWorld3D::Deliver() {
    // A handler that disables a collider gets back here through Remove. The nested call returns,
    // and the outer loop reaches the new events because it reads queue.size() on each pass.
    if (delivering_) return;
    delivering_ = true;
    auto& queue = impl_->queue;
    for (size_t i = 0; i < queue.size(); ++i) {
        // A copy, not a reference: handlers can add events, and the vector may then move its
        // storage.
        Impl::Event e = queue[i];
        if (Collider* a = e.a.Get(); a && e.b.Get()) DeliverSide3D(e.message, a, e.b.Get());
        // Both Refs are read again, as the first side's handlers may have destroyed either
        // collider.
        if (Collider* b = e.b.Get(); b && e.a.Get()) DeliverSide3D(e.message, b, e.a.Get());
    }
    queue.clear();
    delivering_ = false;
}

}  // namespace engine

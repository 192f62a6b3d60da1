/*
 * Runs the 2D physics step and reports contacts to components. Step copies changed transforms into
 * Box2D, advances it, writes moved bodies back, finds trigger overlaps and queues stay reports;
 * Deliver then hands each queued event to both colliders. The Box2D callbacks and the trigger pass
 * share the pair lists and the queue in Impl. Nothing is delivered while stepping, because
 * receivers may change the world and Box2D is locked during its own step. Step numbers stored in
 * the pairs tell a new touch from a lasting or ended one.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactDispatcher.h"
#include "engine/physics/ContactHandlers.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"

namespace engine {
namespace {

// Null for a null fixture and for one without user data, so callers check the result before using
// it.
Collider2D* FromFixture(b2Fixture* f) {
    return f ? reinterpret_cast<Collider2D*>(f->GetUserData().pointer) : nullptr;
}

// Identifies two colliders regardless of order: the lower address always goes first, so Of(x, y)
// equals Of(y, x). The pointers serve for identity only; the colliders are reached through the
// Refs stored beside the key.
struct PairKey {
    const Collider2D* a;
    const Collider2D* b;
    static PairKey Of(const Collider2D* x, const Collider2D* y) { return x < y ? PairKey{x, y} : PairKey{y, x}; }
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};
struct PairKeyHash {
    size_t operator()(const PairKey& k) const {
        auto h = std::hash<const void*>{};
        return h(k.a) * 31 + h(k.b);
    }
};

// Two solid colliders in contact. The pair outlives single Box2D contacts, so that colliders made
// of several fixtures report one enter and one exit.
struct SolidPair {
    PairKey key;
    Ref<Collider2D> a, b;
    // Number of Box2D contacts now touching between the two. A collider standing on a floor with
    // two fixtures counts 2; lifting one leaves 1 and reports no exit.
    int touching = 0;
    long long enterStep = 0;
    // Set when the last contact ended only because one collider's shapes were being rebuilt. The
    // exit is held back until a step has had the chance to bring the contact back.
    bool suspended = false;
    long long suspendStep = 0;
    // The contact that began last, cleared when that one ends. It can be null while others still
    // touch, and a stay report then carries no points.
    b2Contact* contact = nullptr;
};

// Two overlapping colliders of which at least one is a trigger. Each trigger pass refreshes
// seenStep while they overlap; a pair with an older value has separated.
struct TriggerPair {
    PairKey key;
    Ref<Collider2D> a, b;
    long long enterStep = 0;
    long long seenStep = 0;
};

// One report, for both colliders. For collisions, the normal points from a to b and the
// relative velocity is b's velocity minus a's.
struct Event {
    ContactMessage message;
    Ref<Collider2D> a, b;
    Vector2 relativeVelocity;
    Vector2 normal;
    // Stays 0 for trigger reports and collision exits, which are queued without contact data.
    int pointCount = 0;
    Vector2 points[2];
};

bool IsCollision(ContactMessage m) {
    return m == ContactMessage::CollisionEnter2D || m == ContactMessage::CollisionStay2D || m == ContactMessage::CollisionExit2D;
}

uint32_t MaskOf(Collider2D* c) {
    return c ? ContactDispatcher::ReceiverMask(c->GetNode(), c->ReceiverCache()) : 0;
}

// One listening collider is enough to record the event, since a single event serves both sides.
// Without a listener the report is dropped before anything is computed for it.
bool Wanted(Collider2D* a, Collider2D* b, ContactMessage m) {
    uint32_t bit = ContactDispatcher::Bit(m);
    return ((MaskOf(a) | MaskOf(b)) & bit) != 0;
}

// Leaves the event's contact data at its defaults when there is no touching contact. Box2D's
// normal points from fixture A to fixture B, so it is flipped when the event's a owns fixture B.
void FillContact(Event& e, b2Contact* c, bool aIsFixtureA) {
    if (!c || !c->IsTouching()) return;
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    int n = std::min(c->GetManifold()->pointCount, 2);
    e.pointCount = n;
    b2Vec2 normal = aIsFixtureA ? wm.normal : -wm.normal;
    e.normal = {normal.x, normal.y};
    for (int i = 0; i < n; ++i) e.points[i] = {wm.points[i].x, wm.points[i].y};
    b2Body* ba = (aIsFixtureA ? c->GetFixtureA() : c->GetFixtureB())->GetBody();
    b2Body* bb = (aIsFixtureA ? c->GetFixtureB() : c->GetFixtureA())->GetBody();
    // The velocities are taken at a contact point so that spin counts too. Without a point, the
    // centre of mass of a's body stands in.
    b2Vec2 p = n > 0 ? wm.points[0] : ba->GetWorldCenter();
    b2Vec2 rv = bb->GetLinearVelocityFromWorldPoint(p) - ba->GetLinearVelocityFromWorldPoint(p);
    e.relativeVelocity = {rv.x, rv.y};
}

}  // namespace

// Pair lists and pending events. Solid pairs lie in a vector with a map from key to position, and
// both must change together. Pointers from FindSolid and FindTrigger hold only until a pair is
// added to or erased from that list.
struct PhysicsWorld2D::Impl {
    std::vector<SolidPair> solid;
    std::unordered_map<PairKey, size_t, PairKeyHash> solidIndex;
    std::vector<TriggerPair> triggerPairs;
    std::vector<Event> queue;
    std::vector<b2Fixture*> candidates;
    std::vector<Collider2D*> checked;

    SolidPair* FindSolid(const PairKey& k) {
        auto it = solidIndex.find(k);
        return it == solidIndex.end() ? nullptr : &solid[it->second];
    }
    void EraseSolid(const PairKey& k) {
        auto it = solidIndex.find(k);
        if (it == solidIndex.end()) return;
        size_t i = it->second;
        solidIndex.erase(it);
        if (i + 1 != solid.size()) {
            // Fills the gap with the last pair instead of shifting the rest. Erasing position 1 of
            // 4 moves pair 3 to 1, and the map is corrected to match. `k` may refer to the key
            // inside solid[i], as it does in ForgetCollider, so it must not be read after this
            // move.
            solid[i] = std::move(solid.back());
            solidIndex[solid[i].key] = i;
        }
        solid.pop_back();
    }
    TriggerPair* FindTrigger(const PairKey& k) {
        for (auto& p : triggerPairs)
            if (p.key == k) return &p;
        return nullptr;
    }
    // Records an event without contact data, and only if one of the two sides listens.
    void Queue(ContactMessage m, Collider2D* a, Collider2D* b) {
        if (!Wanted(a, b, m)) return;
        Event e;
        e.message = m;
        e.a = Ref<Collider2D>(a);
        e.b = Ref<Collider2D>(b);
        queue.push_back(std::move(e));
    }
};

// Box2D's callbacks. They only record; reports are delivered after the step.
class ContactListener2D : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
public:
    explicit ContactListener2D(PhysicsWorld2D& w) : w_(w) {}

    void BeginContact(b2Contact* c) override {
        Collider2D* a = FromFixture(c->GetFixtureA());
        Collider2D* b = FromFixture(c->GetFixtureB());
        if (!a || !b || a == b) return;
        auto& impl = *w_.impl_;
        PairKey key = PairKey::Of(a, b);
        // A known pair means either a further fixture contact or a contact returning after a
        // rebuild. Neither is a new enter, and enterStep is kept so that stays carry on.
        if (SolidPair* p = impl.FindSolid(key)) {
            ++p->touching;
            p->contact = c;
            p->suspended = false;
            return;
        }
        SolidPair p;
        p.key = key;
        p.a = Ref<Collider2D>(a);
        p.b = Ref<Collider2D>(b);
        p.touching = 1;
        p.enterStep = w_.stepCount_;
        p.contact = c;
        impl.solidIndex[key] = impl.solid.size();
        impl.solid.push_back(std::move(p));
        // The pair is stored even when nobody listens for the enter, because stay and exit reports
        // and AreTouching depend on it.
        if (!Wanted(a, b, ContactMessage::CollisionEnter2D)) return;
        Event e;
        e.message = ContactMessage::CollisionEnter2D;
        e.a = Ref<Collider2D>(a);
        e.b = Ref<Collider2D>(b);
        // The contact is read here, before the solver answers it. After the step the relative
        // velocity would show the rebound rather than the impact.
        FillContact(e, c, true);
        impl.queue.push_back(std::move(e));
    }

    void EndContact(b2Contact* c) override {
        Collider2D* a = FromFixture(c->GetFixtureA());
        Collider2D* b = FromFixture(c->GetFixtureB());
        if (!a || !b) return;
        auto& impl = *w_.impl_;
        PairKey key = PairKey::Of(a, b);
        SolidPair* p = impl.FindSolid(key);
        if (!p) return;
        if (p->contact == c) p->contact = nullptr;
        if (--p->touching > 0) return;
        // Destroying fixtures in a rebuild ends their contacts though nothing moved apart. The
        // pair is marked instead of erased, which avoids a false exit and enter for the receivers.
        if (w_.rebuilding_ && (w_.rebuilding_ == a || w_.rebuilding_ == b)) {
            p->suspended = true;
            p->suspendStep = w_.stepCount_;
            return;
        }
        impl.Queue(ContactMessage::CollisionExit2D, a, b);
        impl.EraseSolid(key);
    }

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        // Triggers are found by our own overlap pass, never by Box2D contacts.
        if (fa->IsSensor() || fb->IsSensor()) return false;
        Collider2D* a = FromFixture(fa);
        Collider2D* b = FromFixture(fb);
        if (a && b && !w_.LayersCollide(a->GetLayer(), b->GetLayer())) return false;
        // Pairs that pass the layer matrix still go through Box2D's own category, mask and group
        // rules.
        return b2ContactFilter::ShouldCollide(fa, fb);
    }

    // Box2D calls this for joints it destroys along with a body, so the component learns that its
    // joint no longer exists.
    void SayGoodbye(b2Joint* j) override {
        if (auto* s = reinterpret_cast<SpringJoint2D*>(j->GetUserData().pointer)) s->JointGone();
    }
    void SayGoodbye(b2Fixture* f) override {
        // Fixtures destroyed along with their body are taken off the collider's list, which would
        // otherwise keep dangling pointers.
        if (Collider2D* c = FromFixture(f)) std::erase(c->fixtures_, f);
    }

private:
    PhysicsWorld2D& w_;
};

namespace {
ContactListener2D* g_listener = nullptr;
}

PhysicsWorld2D& PhysicsWorld2D::Get() {
    // Created on first use and never deleted, so it still exists for objects destroyed late at
    // program exit.
    static PhysicsWorld2D* instance = new PhysicsWorld2D();
    return *instance;
}

void PhysicsWorld2D::Install(World& world) {
    PhysicsWorld2D& w = Get();
    // Removing first means a repeated install does not leave the system registered twice, which
    // would step physics twice per fixed step.
    world.RemoveSystem(&w);
    world.AddSystem(FramePhase::FixedStep, &w);
}

// The gravity given here is only a start value, since Step overwrites it from the gravity field.
// The listener is set before any body exists, so no contact goes unrecorded.
PhysicsWorld2D::PhysicsWorld2D() : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))), impl_(std::make_unique<Impl>()) {
    g_listener = new ContactListener2D(*this);
    world_->SetContactListener(g_listener);
    world_->SetContactFilter(g_listener);
    world_->SetDestructionListener(g_listener);
}

PhysicsWorld2D::~PhysicsWorld2D() = default;

// A body without fixtures at the origin, static by Box2D's default, made when first asked for. The
// first call must come outside Box2D's step, which forbids creating bodies.
b2Body* PhysicsWorld2D::GroundBody() {
    if (!ground_) {
        b2BodyDef def;
        ground_ = world_->CreateBody(&def);
    }
    return ground_;
}

bool PhysicsWorld2D::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (ignoreMatrix_[a] >> b) & 1u;
}

// Both rows are written so the matrix stays symmetric: for layers 3 and 5, bit 5 of row 3 and bit
// 3 of row 5. Layers outside 0 to 31 are ignored.
void PhysicsWorld2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (ignore) {
        ignoreMatrix_[a] |= 1u << b;
        ignoreMatrix_[b] |= 1u << a;
    } else {
        ignoreMatrix_[a] &= ~(1u << b);
        ignoreMatrix_[b] &= ~(1u << a);
    }
    // Existing contacts are filtered again in the next step.
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

void PhysicsWorld2D::AddBody(Body2D* b) {
    b->listIndex = static_cast<int>(bodies_.size());
    bodies_.push_back(b);
}

void PhysicsWorld2D::RemoveBody(Body2D* b) {
    int i = b->listIndex;
    // The stored index must still lead back to this body, so removing one that is not listed, or
    // removing it twice, does nothing.
    if (i < 0 || static_cast<size_t>(i) >= bodies_.size() || bodies_[static_cast<size_t>(i)] != b) return;
    bodies_[static_cast<size_t>(i)] = bodies_.back();
    bodies_[static_cast<size_t>(i)]->listIndex = i;
    bodies_.pop_back();
    // Must come last: when `b` is itself the last entry, the lines above have just written its old
    // index back.
    b->listIndex = -1;
}

void PhysicsWorld2D::AddTrigger(Collider2D* c) {
    if (std::find(triggers_.begin(), triggers_.end(), c) == triggers_.end()) triggers_.push_back(c);
}

void PhysicsWorld2D::RemoveTrigger(Collider2D* c) { std::erase(triggers_, c); }

void PhysicsWorld2D::AddJoint(SpringJoint2D* j) {
    if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
}

void PhysicsWorld2D::RemoveJoint(SpringJoint2D* j) { std::erase(joints_, j); }

// A suspended pair counts as touching, so a shape rebuild does not look like a separation to
// callers between steps.
bool PhysicsWorld2D::AreTouching(const Collider2D* a, const Collider2D* b) const {
    PairKey k = PairKey::Of(a, b);
    if (SolidPair* p = impl_->FindSolid(k)) return p->touching > 0 || p->suspended;
    return impl_->FindTrigger(k) != nullptr;
}

// Ends the trigger pairs of `c` with an exit each, without waiting for the next step. Pass false
// for `flush` when more reports are to be queued before delivery.
void PhysicsWorld2D::EndTriggerPairsOf(const Collider2D* c, bool flush) {
    auto& pairs = impl_->triggerPairs;
    for (size_t i = 0; i < pairs.size();) {
        if (pairs[i].key.a == c || pairs[i].key.b == c) {
            impl_->Queue(ContactMessage::TriggerExit2D, pairs[i].a.Get(), pairs[i].b.Get());
            pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (flush) FlushIfIdle();
}

void PhysicsWorld2D::ForgetCollider(Collider2D* c) {
    EndTriggerPairsOf(c, false);
    // Contacts kept across a rebuild that will not come back.
    for (size_t i = 0; i < impl_->solid.size();) {
        SolidPair& p = impl_->solid[i];
        if (p.key.a == c || p.key.b == c) {
            // Queued before the erase, because `p` refers into the vector and the erase overwrites
            // that slot. The index is not advanced afterwards, as another pair may have moved into
            // it.
            impl_->Queue(ContactMessage::CollisionExit2D, p.a.Get(), p.b.Get());
            impl_->EraseSolid(p.key);
        } else {
            ++i;
        }
    }
    // Outside a step and a delivery the exits go out at once. Otherwise they stay queued for the
    // running delivery, or for the one that ends the step.
    FlushIfIdle();
}

void PhysicsWorld2D::RunPhase(FramePhase phase) {
    if (phase == FramePhase::FixedStep) Step(Time::fixedDeltaTime());
}

void PhysicsWorld2D::SyncTransforms() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Body2D* b = bodies_[i];
        Transform* t = b->transform;
        if (!t || !b->body) continue;
        Vector3 p = t->GetPosition();
        Quaternion q = t->GetRotation();
        // The stored placement is the last one exchanged with Box2D, so a difference means
        // something else moved the node. Unchanged bodies are left alone, since setting the
        // transform and waking them would disturb resting bodies.
        if (!Body2D::Same(p, b->position) || !Body2D::Same(q, b->rotation)) {
            b->position = p;
            b->rotation = q;
            Vector3 e = q.EulerAngles();
            // Box2D knows only the turn about z. The x and y angles are kept aside for
            // PushPlacements to put back.
            b->tilt = {e.x, e.y, 0};
            b->body->SetTransform(b2Vec2(p.x, p.y), e.z * kDeg2Rad);
            b->body->SetAwake(true);
        }
        // Box2D bodies have no scale, so a new scale means building the shapes again.
        Vector3 s = t->GetLossyScale();
        if (!Body2D::Same(s, b->scale)) {
            b->scale = s;
            if (b->collider) {
                b->collider->Rebuild();
            } else if (b->rigidbody && b->rigidbody->GetNode()) {
                // Only colliders attached to this rigidbody are rebuilt; others found on the node
                // are left as they are.
                for (Collider2D* c : b->rigidbody->GetNode()->GetComponents<Collider2D>())
                    if (c->GetAttachedRigidbody() == b->rigidbody) c->Rebuild();
            }
        }
    }
}

// Placements come first, so that joints are ensured and moves begun on bodies that already stand
// where their nodes are.
void PhysicsWorld2D::PullPlacements(float dt) {
    SyncTransforms();
    for (SpringJoint2D* j : joints_) j->EnsureJoint();
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (Rigidbody2D* rb = bodies_[i]->rigidbody) rb->BeginMove(dt);
}

void PhysicsWorld2D::PushPlacements(float) {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Body2D* b = bodies_[i];
        b2Body* body = b->body;
        // The step does not move static bodies, so there is nothing to write back.
        if (!body || body->GetType() == b2_staticBody) continue;
        bool moved = false;
        if (b->rigidbody && b->rigidbody->moveActive_) {
            b->rigidbody->EndMove();
            moved = true;
        }
        // A sleeping body has not moved and is skipped, unless a requested move has just ended on
        // it.
        if (!moved && !body->IsAwake()) continue;
        Transform* t = b->transform;
        b2Vec2 p = body->GetPosition();
        Vector3 pos{p.x, p.y, b->position.z};
        float angle = body->GetAngle();
        // A body that only turns about z (the usual case) needs one sine and cosine.
        Quaternion rot = b->tilt.x == 0 && b->tilt.y == 0
                             ? Quaternion{0, 0, std::sin(angle * 0.5f), std::cos(angle * 0.5f)}
                             : Quaternion::Euler(b->tilt.x, b->tilt.y, angle * kRad2Deg);
        // The rotation above uses half the angle: a quarter turn about z gives z = w = 0.7071. The
        // position keeps the stored z, which Box2D does not have.
        t->SetPosition(pos);
        t->SetRotation(rot);
        // The stored placement is read back instead of copied from Box2D. Under a parent, going
        // through local space can round the values, and the next sync could take that difference
        // for a move by someone else. Without a parent, local and world values agree, so the plain
        // local ones do.
        if (t->GetParent()) {
            b->position = t->GetPosition();
            b->rotation = t->GetRotation();
        } else {
            b->position = t->GetLocalPosition();
            b->rotation = t->GetLocalRotation();
        }
    }
}

// Tests each trigger's shapes against the fixtures near it, using the placements after the step.
// This also finds pairs in which neither body is dynamic, for which Box2D makes no contacts.
void PhysicsWorld2D::FindTriggerPairs() {
    Impl& impl = *impl_;
    long long step = stepCount_;
    struct Query : b2QueryCallback {
        std::vector<b2Fixture*>* out;
        bool ReportFixture(b2Fixture* f) override {
            out->push_back(f);
            return true;
        }
    } query;
    query.out = &impl.candidates;
    for (size_t ti = 0; ti < triggers_.size(); ++ti) {
        Collider2D* t = triggers_[ti];
        b2Body* tb = t->GetB2Body();
        if (!tb || t->fixtures_.empty()) continue;
        b2AABB box;
        bool first = true;
        // One box around all child shapes of the trigger allows a single tree query. The first
        // child sets the box, as an unset one cannot be combined.
        for (b2Fixture* f : t->fixtures_)
            for (int c = 0; c < f->GetShape()->GetChildCount(); ++c) {
                b2AABB a;
                f->GetShape()->ComputeAABB(&a, tb->GetTransform(), c);
                if (first) box = a;
                else box.Combine(a);
                first = false;
            }
        impl.candidates.clear();
        impl.checked.clear();
        world_->QueryAABB(&query, box);
        for (b2Fixture* f : impl.candidates) {
            Collider2D* o = FromFixture(f);
            if (!o || o == t || f->GetBody() == tb) continue;
            // A collider with several fixtures shows up once per fixture, but one exact test
            // covers them all.
            if (std::find(impl.checked.begin(), impl.checked.end(), o) != impl.checked.end()) continue;
            if (!LayersCollide(t->GetLayer(), o->GetLayer())) continue;
            bool overlap = false;
            for (b2Fixture* tf : t->fixtures_) {
                for (b2Fixture* of : o->fixtures_) {
                    for (int ci = 0; ci < tf->GetShape()->GetChildCount() && !overlap; ++ci)
                        for (int cj = 0; cj < of->GetShape()->GetChildCount() && !overlap; ++cj)
                            overlap = b2TestOverlap(tf->GetShape(), ci, of->GetShape(), cj, tb->GetTransform(),
                                                    of->GetBody()->GetTransform());
                    if (overlap) break;
                }
                if (overlap) break;
            }
            impl.checked.push_back(o);
            if (!overlap) continue;
            PairKey key = PairKey::Of(t, o);
            // A known pair is only marked as seen. Two triggers that overlap meet twice in one
            // pass, once from each side; the second meeting ends here, so a single enter is
            // queued.
            if (TriggerPair* p = impl.FindTrigger(key)) {
                p->seenStep = step;
                continue;
            }
            TriggerPair p;
            p.key = key;
            p.a = Ref<Collider2D>(t);
            p.b = Ref<Collider2D>(o);
            p.enterStep = step;
            p.seenStep = step;
            impl.triggerPairs.push_back(std::move(p));
            impl.Queue(ContactMessage::TriggerEnter2D, t, o);
        }
    }
    auto& pairs = impl.triggerPairs;
    for (size_t i = 0; i < pairs.size();) {
        // Pairs not refreshed in this pass have separated. One last seen in step 7 gets its exit
        // in step 8.
        if (pairs[i].seenStep != step) {
            impl.Queue(ContactMessage::TriggerExit2D, pairs[i].a.Get(), pairs[i].b.Get());
            pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void PhysicsWorld2D::QueueStays() {
    Impl& impl = *impl_;
    long long step = stepCount_;
    for (size_t i = 0; i < impl.solid.size();) {
        SolidPair& p = impl.solid[i];
        if (p.suspended) {
            // A rebuild between steps 7 and 8 stamps 7; if step 8 brings no contact, 7 < 8 and the
            // exit is queued. A rebuild during step 8's own sync stamps 8, so the pair waits until
            // step 9.
            if (p.suspendStep < step) {
                impl.Queue(ContactMessage::CollisionExit2D, p.a.Get(), p.b.Get());
                impl.EraseSolid(p.key);
                continue;
            }
            ++i;
            continue;
        }
        // The strict comparison keeps a stay out of the step that reported the enter.
        if (p.enterStep < step && p.touching > 0) {
            Collider2D* a = p.a.Get();
            Collider2D* b = p.b.Get();
            if (a && b && Wanted(a, b, ContactMessage::CollisionStay2D)) {
                Event e;
                e.message = ContactMessage::CollisionStay2D;
                b2Contact* c = p.contact;
                // The current contact may list the two colliders in the opposite order to the one
                // that created the pair, so the order is checked anew for the normal and velocity.
                bool aIsA = c && FromFixture(c->GetFixtureA()) == a;
                e.a = p.a;
                e.b = p.b;
                FillContact(e, c, aIsA);
                impl.queue.push_back(std::move(e));
            }
        }
        ++i;
    }
    for (auto& p : impl.triggerPairs)
        if (p.enterStep < step) impl.Queue(ContactMessage::TriggerStay2D, p.a.Get(), p.b.Get());
}

void PhysicsWorld2D::Step(float dt) {
    // A step started within a step is refused, and a zero, negative or non-finite time would
    // advance nothing useful.
    if (stepping_ || dt <= 0 || !std::isfinite(dt)) return;
    stepping_ = true;
    // Counted before the sync, so that pairs suspended or begun during this step carry its number.
    ++stepCount_;
    world_->SetGravity(b2Vec2(gravity.x, gravity.y));
    PullPlacements(dt);
    world_->Step(dt, std::max(1, velocityIterations), std::max(1, positionIterations));
    PushPlacements(dt);
    FindTriggerPairs();
    // Runs after the trigger pass has erased the ended pairs, so no stay follows an exit.
    QueueStays();
    // Cleared before delivery, because Deliver returns at once while it is set and receivers must
    // find the world unlocked.
    stepping_ = false;
    Deliver();
}

void PhysicsWorld2D::FlushIfIdle() {
    if (!stepping_ && !delivering_) Deliver();
}

namespace {
void DeliverSide(const Event& e, Collider2D* self, Collider2D* other, bool isA) {
    Node* node = self->GetNode();
    if (!node) return;
    ContactMessage m = e.message;
    // The event was queued if either side listened, so this side is checked again before any
    // argument is built.
    if (!(MaskOf(self) & ContactDispatcher::Bit(m))) return;
    if (IsCollision(m)) {
        auto col = std::make_shared<Collision2D>();
        col->collider = Ref<Collider2D>(other);
        col->otherCollider = Ref<Collider2D>(self);
        // Each side sees the other's velocity relative to its own. If a falls at (0, -3) onto a
        // resting b, the event holds (0, 3): a receives that and b receives (0, -3).
        col->relativeVelocity = isA ? e.relativeVelocity : -e.relativeVelocity;
        Vector2 normal = isA ? -e.normal : e.normal;  // from the other towards this one
        for (int i = 0; i < e.pointCount; ++i) col->contacts.push_back({e.points[i], normal});
        Value arg(col);
        ContactDispatcher::Deliver(node, m, std::span<const Value>(&arg, 1), [&](Component* c) {
            // The interfaces are not derived from Component, so a dynamic cast is needed to get
            // from one to the other.
            auto* h = dynamic_cast<CollisionHandler2D*>(c);
            if (!h) return;
            if (m == ContactMessage::CollisionEnter2D) h->OnCollisionEnter2D(*col);
            else if (m == ContactMessage::CollisionStay2D) h->OnCollisionStay2D(*col);
            else h->OnCollisionExit2D(*col);
        });
    } else {
        Value arg(static_cast<Object*>(other));
        ContactDispatcher::Deliver(node, m, std::span<const Value>(&arg, 1), [&](Component* c) {
            auto* h = dynamic_cast<TriggerHandler2D*>(c);
            if (!h) return;
            if (m == ContactMessage::TriggerEnter2D) h->OnTriggerEnter2D(other);
            else if (m == ContactMessage::TriggerStay2D) h->OnTriggerStay2D(other);
            else h->OnTriggerExit2D(other);
        });
    }
}
}  // namespace

void PhysicsWorld2D::Deliver() {
    // Keeps deliveries from nesting. Events queued by a receiver are picked up by the loop already
    // running, in order.
    if (delivering_ || stepping_) return;
    delivering_ = true;
    auto& queue = impl_->queue;
    for (size_t i = 0; i < queue.size(); ++i) {
        // Copied, and reached by index, because a receiver may cause new events to be queued and
        // the vector may reallocate.
        Event e = queue[i];
        Collider2D* a = e.a.Get();
        Collider2D* b = e.b.Get();
        if (!a || !b) continue;
        DeliverSide(e, a, b, true);
        // The first side's receivers may have destroyed either collider, so both are looked up
        // again. An event with a missing collider is dropped.
        a = e.a.Get();
        b = e.b.Get();
        if (a && b) DeliverSide(e, b, a, false);
    }
    queue.clear();
    delivering_ = false;
}

}  // namespace engine

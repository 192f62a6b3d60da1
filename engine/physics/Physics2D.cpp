/*
 * Answers point, overlap and ray queries against the colliders of the one 2D world, and forwards
 * its settings. A query turns away unusable input, lets the world sync moved transforms, collects
 * fixtures through Box2D or by walking the bodies, and maps them back to colliders through the
 * fixture user data. Accept applies the layer mask and the trigger setting to each candidate. One
 * collider can own several fixtures, so overlap results are de-duplicated, then sorted by instance
 * ID before they are cut to the caller's buffer.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

// Length used for a ray without a usable limit. Box2D casts between two points, so even an endless
// ray needs a finite end; an endless Raycast misses colliders farther than 100000 units away.
constexpr float kFar = 1e5f;

// A fixture without user data gives null here, which Accept rejects.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// The cast to unsigned turns -1 into 32 set bits, so it selects layers 0 to 31. Mask 5 (binary
// 101) selects layers 0 and 2. A layer outside 0 to 31 matches no mask, and the range check also
// keeps the shift defined.
bool InMask(const Collider2D* c, int mask) {
    int layer = c->GetLayer();
    return layer >= 0 && layer < 32 && (static_cast<uint32_t>(mask) >> layer & 1u);
}

// The filter shared by the queries: a trigger passes only while queriesHitTriggers is on, read
// anew for each candidate.
bool Accept(const Collider2D* c, int mask) {
    if (!c || !InMask(c, mask)) return false;
    return !c->GetIsTrigger() || PhysicsWorld2D::Get().queriesHitTriggers;
}

// NaN and infinite coordinates must be stopped before they reach Box2D's tree, where comparisons
// with them make no sense.
bool Finite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Colliders whose shapes contain `p`, by creation order.
void CollidersAt(const Vector2& p, int mask, std::vector<Collider2D*>& out) {
    PhysicsWorld2D& w = PhysicsWorld2D::Get();
    struct Query : b2QueryCallback {
        b2Vec2 p;
        int mask;
        std::vector<Collider2D*>* out;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = ColliderOf(f);
            // The box query reports fixtures whose bounds are merely near, so TestPoint makes the
            // exact decision. The search in `out` keeps a collider with several fixtures around
            // the point from being listed twice.
            if (Accept(c, mask) && f->TestPoint(p) && std::find(out->begin(), out->end(), c) == out->end())
                out->push_back(c);
            // True tells Box2D to go on with the next fixture; false would end the query at the
            // first one.
            return true;
        }
    } q;
    q.p.Set(p.x, p.y);
    q.mask = mask;
    q.out = &out;
    b2AABB box;
    // A tiny box around the point, 0.0002 units wide, is enough to find candidates in the tree.
    box.lowerBound.Set(p.x - 1e-4f, p.y - 1e-4f);
    box.upperBound.Set(p.x + 1e-4f, p.y + 1e-4f);
    w.B2().QueryAABB(&q, box);
    // Box2D reports fixtures in tree order, which shifts as bodies move. Sorting by instance ID
    // gives the same answer for the same set of colliders.
    std::sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) { return a->GetInstanceID() < b->GetInstanceID(); });
}

}  // namespace

Vector2 Physics2D::GetGravity() { return PhysicsWorld2D::Get().gravity; }
void Physics2D::SetGravity(const Vector2& g) {
    // Non-finite gravity is ignored and the old value stays. A new value reaches Box2D at the
    // start of the next step, which copies it.
    if (Finite(g)) PhysicsWorld2D::Get().gravity = g;
}
bool Physics2D::GetQueriesHitTriggers() { return PhysicsWorld2D::Get().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool hit) { PhysicsWorld2D::Get().queriesHitTriggers = hit; }
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld2D::Get().IgnoreLayerCollision(a, b, ignore); }
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return PhysicsWorld2D::Get().GetIgnoreLayerCollision(a, b); }
void Physics2D::SyncTransforms() {
    // Does nothing inside a step, since Box2D does not allow bodies to be moved while its world is
    // locked.
    if (!PhysicsWorld2D::Get().InStep()) PhysicsWorld2D::Get().SyncTransforms();
}

Collider2D* Physics2D::OverlapPoint(const Vector2& point, int layerMask) {
    if (!Finite(point)) return nullptr;
    PhysicsWorld2D::Get().SyncIfAuto();
    std::vector<Collider2D*> found;
    CollidersAt(point, layerMask, found);
    return found.empty() ? nullptr : found.front();
}

int Physics2D::OverlapPointNonAlloc(const Vector2& point, std::span<Collider2D*> results, int layerMask) {
    if (!Finite(point) || results.empty()) return 0;
    PhysicsWorld2D::Get().SyncIfAuto();
    std::vector<Collider2D*> found;
    CollidersAt(point, layerMask, found);
    // The full list is sorted before it is cut, so a short buffer receives the colliders with the
    // lowest instance IDs.
    size_t n = std::min(found.size(), results.size());
    std::copy_n(found.begin(), n, results.begin());
    return static_cast<int>(n);
}

int Physics2D::OverlapCollider(const Collider2D* collider, int layerMask, std::span<Collider2D*> results) {
    // A collider without shapes has nothing to test, and an empty buffer could hold no result, so
    // both return before the sync.
    if (!collider || results.empty() || !collider->HasShapes()) return 0;
    PhysicsWorld2D& w = PhysicsWorld2D::Get();
    w.SyncIfAuto();
    b2Body* own = collider->GetB2Body();
    std::vector<Collider2D*> found;
    struct Query : b2QueryCallback {
        std::vector<b2Fixture*> fixtures;
        bool ReportFixture(b2Fixture* f) override {
            fixtures.push_back(f);
            return true;
        }
    } q;
    for (b2Fixture* mine : collider->Fixtures()) {
        for (int ci = 0; ci < mine->GetShape()->GetChildCount(); ++ci) {
            b2AABB box;
            // A shape can have several children, such as the segments of a chain, each with its
            // own bounds. Querying child by child keeps the boxes tight.
            mine->GetShape()->ComputeAABB(&box, own->GetTransform(), ci);
            q.fixtures.clear();
            w.B2().QueryAABB(&q, box);
            for (b2Fixture* f : q.fixtures) {
                Collider2D* c = ColliderOf(f);
                // Colliders on the same body are skipped along with the collider itself, because
                // parts of one body may overlap permanently.
                if (!Accept(c, layerMask) || c == collider || f->GetBody() == own) continue;
                if (std::find(found.begin(), found.end(), c) != found.end()) continue;
                // The candidates only share a bounding box so far; the shapes are now tested child
                // against child, stopping at the first overlap.
                bool hit = false;
                for (int cj = 0; cj < f->GetShape()->GetChildCount() && !hit; ++cj)
                    hit = b2TestOverlap(mine->GetShape(), ci, f->GetShape(), cj, own->GetTransform(), f->GetBody()->GetTransform());
                if (hit) found.push_back(c);
            }
        }
    }
    std::sort(found.begin(), found.end(), [](Collider2D* a, Collider2D* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    size_t n = std::min(found.size(), results.size());
    std::copy_n(found.begin(), n, results.begin());
    return static_cast<int>(n);
}

RaycastHit2D Physics2D::Raycast(const Vector2& origin, const Vector2& direction, float distance, int layerMask) {
    RaycastHit2D hit;
    // A direction shorter than about 0.000001 has no reliable heading, so the result is an empty
    // hit.
    if (!Finite(origin) || !Finite(direction) || direction.SqrMagnitude() < 1e-12f) return hit;
    PhysicsWorld2D& w = PhysicsWorld2D::Get();
    w.SyncIfAuto();
    bool limited = std::isfinite(distance) && distance > 0;
    float length = limited ? distance : kFar;
    Vector2 dir = direction.Normalized();
    // Starting inside a collider is a hit at once.
    std::vector<Collider2D*> inside;
    // Box2D's ray cast does not report a shape the ray starts in, so this case is looked up
    // separately. With several such colliders, the lowest instance ID wins.
    CollidersAt(origin, layerMask, inside);
    if (!inside.empty()) {
        hit.collider = inside.front();
        hit.point = origin;
        hit.normal = -dir;
        return hit;
    }
    struct Cast : b2RayCastCallback {
        int mask;
        RaycastHit2D* hit;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
            Collider2D* c = ColliderOf(f);
            // Returning -1 makes Box2D ignore this fixture and continue with the ray unchanged, so
            // a filtered collider does not block those behind it.
            if (!Accept(c, mask)) return -1;
            hit->collider = c;
            hit->point = {p.x, p.y};
            hit->normal = {n.x, n.y};
            hit->fraction = fraction;
            // Returning the fraction clips the ray to this hit. Box2D reports fixtures in no
            // particular order, but later reports can then only be nearer, so the last one stored
            // is the nearest.
            return fraction;
        }
    } cast;
    cast.mask = layerMask;
    cast.hit = &hit;
    Vector2 end = origin + dir * length;
    w.B2().RayCast(&cast, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
    if (hit.collider) {
        // The fraction refers to the length really cast. With distance 20 and fraction 0.25 the
        // hit is at 5. An endless ray also gets its true distance, but its fraction is cleared
        // because it would only relate to kFar.
        hit.distance = hit.fraction * length;
        if (!limited) hit.fraction = 0;
    }
    return hit;
}

RaycastHit2D Physics2D::GetRayIntersection(const Vector3& origin, const Vector3& direction, float distance, int layerMask) {
    RaycastHit2D best;
    Vector3 dir = direction.Normalized();
    // A normalized direction has squared length 1, so a value under 0.5 means there was no
    // direction to normalize. A ray almost parallel to the z planes is refused too, as the
    // division by dir.z would blow up.
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z) || dir.SqrMagnitude() < 0.5f ||
        std::fabs(dir.z) < 1e-6f)
        return best;
    PhysicsWorld2D& w = PhysicsWorld2D::Get();
    w.SyncIfAuto();
    bool limited = std::isfinite(distance) && distance > 0;
    float bestT = limited ? distance : INFINITY;
    std::vector<Collider2D*> seen;
    // Each collider lies in a plane at its own z, so the ray meets each at a different x and y. No
    // single 2D box covers that, hence the walk over all bodies.
    for (b2Body* body = w.B2().GetBodyList(); body; body = body->GetNext()) {
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            Collider2D* c = ColliderOf(f);
            if (!Accept(c, layerMask) || std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
            seen.push_back(c);
            float z = c->GetTransform()->GetPosition().z;
            // The direction has length 1, so t is also the distance. From z -10 with dir.z 0.5, a
            // collider at z 0 gives t = 20. A negative t lies behind the origin.
            float t = (z - origin.z) / dir.z;
            if (t < 0 || t > bestT) continue;
            Vector3 p = origin + dir * t;
            if (!c->OverlapPoint({p.x, p.y})) continue;
            // At equal distance the lower instance ID wins, so the result does not depend on
            // Box2D's body order.
            if (t == bestT && best.collider && best.collider->GetInstanceID() < c->GetInstanceID()) continue;
            bestT = t;
            best.collider = c;
            best.point = {p.x, p.y};
            best.normal = {0, 0};
            best.distance = t;
        }
    }
    return best;
}

namespace {
// A layer mask argument: nil (left out) means every layer.
int MaskArg(const Value& v) { return v.IsNil() ? Physics2D::kAllLayers : static_cast<int>(v.AsInt(Physics2D::kAllLayers)); }

Value HitValue(const RaycastHit2D& h) {
    // A miss becomes an empty value instead of a map, so a caller can test the result itself.
    if (!h.collider) return {};
    ValueMap m;
    m["collider"] = Value(static_cast<Object*>(h.collider));
    m["transform"] = Value(static_cast<Object*>(h.collider->GetTransform()));
    m["point"] = Value(h.point);
    m["normal"] = Value(h.normal);
    m["distance"] = Value(h.distance);
    m["fraction"] = Value(h.fraction);
    return Value(std::move(m));
}
}  // namespace

void Physics2D::Reflect(TypeRegistry& r) {
    // Makes a repeated call harmless: the facade is described once per registry.
    if (r.Find("Physics2D")) return;
    r.Static("Physics2D")
        .StaticProperty("gravity", [] { return GetGravity(); }, [](Vector2 g) { SetGravity(g); })
        .StaticProperty("queriesHitTriggers", [] { return GetQueriesHitTriggers(); }, [](bool b) { SetQueriesHitTriggers(b); })
        .StaticProperty("AllLayers", [] { return kAllLayers; })
        .StaticMethod("IgnoreLayerCollision", [](int a, int b, Value ignore) { IgnoreLayerCollision(a, b, ignore.AsBool(true)); }, Optional{1})
        .StaticMethod("GetIgnoreLayerCollision", [](int a, int b) { return GetIgnoreLayerCollision(a, b); })
        .StaticMethod("SyncTransforms", [] { SyncTransforms(); })
        .StaticMethod("OverlapPoint", [](Vector2 p, Value mask) { return OverlapPoint(p, MaskArg(mask)); }, Optional{1})
        .StaticMethod("OverlapPointAll", [](Vector2 p, Value mask) {
            // At most 64 colliders are returned; when more contain the point, those with the
            // lowest instance IDs are kept.
            std::vector<Collider2D*> buf(64);
            int n = OverlapPointNonAlloc(p, buf, MaskArg(mask));
            ValueList out;
            for (int i = 0; i < n; ++i) out.emplace_back(static_cast<Object*>(buf[static_cast<size_t>(i)]));
            return Value(std::move(out));
        }, Optional{1})
        .StaticMethod("Raycast", [](Vector2 o, Vector2 d, float dist, Value mask) { return HitValue(Raycast(o, d, dist, MaskArg(mask))); },
                      Optional{2})
        .StaticMethod("GetRayIntersection", [](Vector3 o, Vector3 d, float dist, Value mask) {
            return HitValue(GetRayIntersection(o, d, dist, MaskArg(mask)));
        }, Optional{2});
}

}  // namespace engine

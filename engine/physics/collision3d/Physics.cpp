/*
 * Casts rays against the colliders registered with the collision world and offers the queries to
 * scripts. Both queries share one helper, which checks and normalises the ray, filters colliders
 * by layer and trigger setting, and passes each hit to a callback. Raycast keeps the nearest hit
 * in that callback, while RaycastAll collects them and sorts afterwards. The trigger setting lives
 * in the collision world, so a change affects later queries from native code and scripts alike.
 */
#include "engine/physics/collision3d/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/collision3d/Collider.h"
#include "engine/physics/collision3d/CollisionWorld3D.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {
bool FinitePhysics(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The layer range is checked before the shift, because shifting a 32-bit value by a negative count
// or by 32 and more is undefined. Layer 3 passes with mask 8, since 8 >> 3 leaves the lowest bit
// set.
bool Accept3D(const Collider* c, int mask) {
    int layer = c->GetLayer();
    if (layer < 0 || layer > 31 || !((static_cast<uint32_t>(mask) >> layer) & 1u)) return false;
    return !c->GetIsTrigger() || CollisionWorld3D::Get().queriesHitTriggers;
}

template <class F>
void ForEachHit(const Vector3& origin, const Vector3& direction, float maxDistance, int mask, F&& f) {
    // A direction shorter than about 1e-6 has no usable heading, so the callback never runs and
    // the query reports no hit.
    if (!FinitePhysics(origin) || !FinitePhysics(direction) || direction.SqrMagnitude() < 1e-12f) return;
    Vector3 dir = direction.Normalized();
    float limit = std::isfinite(maxDistance) && maxDistance > 0 ? maxDistance : INFINITY;
    for (Collider* c : CollisionWorld3D::Get().Colliders()) {
        if (!Accept3D(c, mask)) continue;
        RaycastHit h;
        if (c->RaycastCollider(origin, dir, limit, h)) f(h);
    }
}
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask) {
    hit = RaycastHit{};
    ForEachHit(origin, direction, maxDistance, layerMask, [&](const RaycastHit& h) {
        // The strict comparison means that, at equal distance, the collider visited first wins.
        if (!hit.collider || h.distance < hit.distance) hit = h;
    });
    return hit.collider != nullptr;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
    std::vector<RaycastHit> out;
    ForEachHit(origin, direction, maxDistance, layerMask, [&](const RaycastHit& h) { out.push_back(h); });
    // A stable sort keeps hits at the same distance in the order the world lists their colliders.
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

bool Physics::GetQueriesHitTriggers() { return CollisionWorld3D::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { CollisionWorld3D::Get().queriesHitTriggers = hit; }

namespace {
int MaskArg3D(const Value& v) { return v.IsNil() ? Physics::kAllLayers : static_cast<int>(v.AsInt(Physics::kAllLayers)); }
Value HitValue3D(const RaycastHit& h) {
    // A miss becomes a default Value instead of a map with empty entries.
    if (!h.collider) return {};
    ValueMap m;
    m["collider"] = Value(static_cast<Object*>(h.collider));
    m["transform"] = Value(static_cast<Object*>(h.collider->GetTransform()));
    m["point"] = Value(h.point);
    m["normal"] = Value(h.normal);
    m["distance"] = Value(h.distance);
    m["textureCoord"] = Value(h.textureCoord);
    m["triangleIndex"] = Value(h.triangleIndex);
    return Value(std::move(m));
}
}  // namespace

void Physics::Reflect(TypeRegistry& r) {
    // Calling this again after "Physics" is registered changes nothing.
    if (r.Find("Physics")) return;
    r.Static("Physics")
        .StaticProperty("queriesHitTriggers", [] { return GetQueriesHitTriggers(); }, [](bool b) { SetQueriesHitTriggers(b); })
        .StaticProperty("AllLayers", [] { return kAllLayers; })
        .StaticMethod("Raycast", [](Vector3 o, Vector3 d, float maxDistance, Value mask) {
            RaycastHit h;
            Raycast(o, d, h, maxDistance, MaskArg3D(mask));
            return HitValue3D(h);
        }, Optional{2})
        .StaticMethod("RaycastAll", [](Vector3 o, Vector3 d, float maxDistance, Value mask) {
            ValueList out;
            for (auto& h : RaycastAll(o, d, maxDistance, MaskArg3D(mask))) out.push_back(HitValue3D(h));
            return Value(std::move(out));
        }, Optional{2});
}

}  // namespace engine

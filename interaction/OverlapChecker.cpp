/*
 * Runs one overlap query on request and turns its result into events. Check writes hits into a
 * static buffer, clears the unused tail, copies the hits, then tells listeners first about the
 * whole list and next about single nodes, using IsTarget when filters are set. OnStart prepares
 * the collider and removes blank filter entries.
 */
#include "interaction/OverlapChecker.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

std::array<engine::Collider2D*, OverlapChecker::kMaxOverlaps> OverlapChecker::colliders{};

void OverlapChecker::OnStart() {
    coll = engine::Ref<engine::Collider2D>(GetNode()->GetComponent<engine::Collider2D>());
    // Empty entries would still make a filter count as set, so Check would report only known
    // targets although none is named.
    std::erase_if(targetFilter, [](const engine::Ref<engine::Collider2D>& c) { return !c; });
    std::erase_if(targetNameFilter, [](const std::string& n) { return n.empty(); });
}

// A match by collider or by exact node name is enough; c must not be null, as its node is read.
bool OverlapChecker::IsTarget(const engine::Collider2D* c) const {
    if (std::any_of(targetFilter.begin(), targetFilter.end(), [&](const auto& r) { return r.Get() == c; })) return true;
    const std::string& name = c->GetNode()->GetName();
    return std::find(targetNameFilter.begin(), targetNameFilter.end(), name) != targetNameFilter.end();
}

void OverlapChecker::Check() {
    engine::Collider2D* own = coll.Get();
    // Check may be called before OnStart has filled coll, so the collider is looked up again here.
    if (!own) own = GetNode()->GetComponent<engine::Collider2D>();
    const int count = own ? engine::Physics2D::OverlapCollider(own, layerMask, colliders) : 0;
    // Clears what an earlier check left behind: with 3 hits, entries 3 to 9 become null.
    std::fill(colliders.begin() + count, colliders.end(), nullptr);
    if (count == 0) {
        overlapTarget.Invoke(engine::Value());
        return;
    }
    engine::Log::Info("colliders " + std::to_string(count));
    // The found colliders, copied out of the shared buffer before listeners run other checks.
    std::array<engine::Collider2D*, kMaxOverlaps> found = colliders;
    engine::ValueList list;
    for (int i = 0; i < count; ++i) list.emplace_back(found[i]);
    // A listener may destroy this checker, so the loop tests self before each hit.
    engine::Ref<OverlapChecker> self(this);
    overlapCollider.Invoke(engine::Value(own), engine::Value(std::move(list)));
    // With hits A, B, C and a filter naming B, A is skipped, B is reported and C is not looked at.
    // If no hit matches, overlapTarget stays silent; nil is sent only when nothing overlaps.
    const bool filtered = !targetFilter.empty() || !targetNameFilter.empty();
    for (int i = 0; i < count && self; ++i) {
        engine::Collider2D* c = found[i];
        if (!c) break;
        if (!filtered) {
            overlapTarget.Invoke(engine::Value(c->GetNode()));
        } else if (IsTarget(c)) {
            overlapTarget.Invoke(engine::Value(c->GetNode()));
            return;
        }
    }
}

void OverlapChecker::Reflect(engine::TypeBuilder<OverlapChecker>& t) {
    t.Base<engine::Component>()
        .Field("coll", &OverlapChecker::coll, "its own collider", false)
        .Field("layerMask", &OverlapChecker::layerMask, "layers that count")
        .Property("overlapCollider", [](OverlapChecker* o) { return &o->overlapCollider; })
        .Field("targetFilter", &OverlapChecker::targetFilter, "known target colliders")
        .Field("targetNameFilter", &OverlapChecker::targetNameFilter, "known target node names")
        .Property("overlapTarget", [](OverlapChecker* o) { return &o->overlapTarget; })
        .Method("Check", &OverlapChecker::Check);
}

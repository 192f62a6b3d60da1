#pragma once
// On demand (Check), lists the 2D colliders overlapping its own collider on `layerMask` (at
// most 10 per check) and reports them: overlapCollider(own collider, the found colliders), then
// overlapTarget(node) for each found collider, or with filters only for the first one that is a
// known target (by collider or by node name). Without any overlap: overlapTarget(nil).
//
// Each check reports only the colliders it found itself, whatever earlier checks found.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Collider2D;
}

// Listeners of an overlap: the checker's collider and the list of the colliders found.
class OverlapColliderEvent : public engine::UiEventBase<engine::Value, engine::Value> {
    SPROUT_OBJECT(OverlapColliderEvent, engine::Object)
public:
    static void Reflect(engine::TypeBuilder<OverlapColliderEvent>& t) { ReflectEvent(t); }
};

// Listeners of a reported target node (nil: nothing overlaps).
class OverlapTargetEvent : public engine::UiEventBase<engine::Value> {
    SPROUT_OBJECT(OverlapTargetEvent, engine::Object)
public:
    static void Reflect(engine::TypeBuilder<OverlapTargetEvent>& t) { ReflectEvent(t); }
};

class OverlapChecker : public engine::Component {
    SPROUT_OBJECT(OverlapChecker, engine::Component)
public:
    static constexpr int kMaxOverlaps = 10;

    engine::Ref<engine::Collider2D> coll;
    int layerMask = -1;  // Editor
    OverlapColliderEvent overlapCollider;
    std::vector<engine::Ref<engine::Collider2D>> targetFilter;  // Editor
    std::vector<std::string> targetNameFilter;                  // Editor
    OverlapTargetEvent overlapTarget;

    void Check();

    static void Reflect(engine::TypeBuilder<OverlapChecker>& t);

protected:
    void OnStart() override;

private:
    bool IsTarget(const engine::Collider2D* c) const;
    // The result buffer shared by all checkers; a check reads only what it wrote.
    static std::array<engine::Collider2D*, kMaxOverlaps> colliders;
};

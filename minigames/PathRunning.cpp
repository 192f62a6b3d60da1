/*
 * Starts a node along the path held by the "Path" child and offers static helpers to change its
 * speed, pause it or resume it. The movement itself is done by a SplineMove on the moved node,
 * found again from its transform on each call. The helpers therefore need no PathRunning instance
 * and do nothing for a node without a mover.
 */
#include "minigames/PathRunning.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "minigames/SplineMove.h"

namespace {
SplineMove* MoverOf(engine::Transform* t) { return t ? t->GetNode()->GetComponent<SplineMove>() : nullptr; }
}  // namespace

void PathRunning::SetMoveTarget(engine::Transform* target, float speed, ActionEx ua) {
    engine::Transform* path = GetNode()->GetTransform()->Find("Path");
    SplinePath* container = path ? path->GetNode()->GetComponent<SplinePath>() : nullptr;
    // A "Path" child lacking the component gets one here; just a missing child leads to the error
    // below.
    if (!container && path) container = path->GetNode()->AddComponent<SplinePath>();
    if (!container) {
        engine::Log::Error("Path Not Found!!!");
        return;
    }
    pathManager = container;
    if (!target) return;
    SplineMove* mover = MoverOf(target);
    if (!mover) mover = target->GetNode()->AddComponent<SplineMove>();
    // The path has to be set before the mover starts on it. A negative speed becomes 0, and an
    // empty ua leaves a listener from an earlier call in place.
    mover->SetPath(container);
    mover->StartMove();
    mover->ChangeSpeed(speed < 0 ? 0 : speed);
    if (ua) mover->SetWaypointListener(std::move(ua));
}

// Returns the speed from before the change so that a caller can restore it. A negative speed only
// queries, and 0 comes back both for a missing mover and for one at speed 0.
float PathRunning::SplineChangeSpeed(engine::Transform* trans, float speed) {
    SplineMove* m = MoverOf(trans);
    if (!m) return 0;
    float before = m->speed;
    if (speed >= 0) m->ChangeSpeed(speed);
    return before;
}

void PathRunning::SplinePause(engine::Transform* trans, float pausetime) {
    if (SplineMove* m = MoverOf(trans)) m->Pause(pausetime);
}

void PathRunning::SplineResume(engine::Transform* trans) {
    if (SplineMove* m = MoverOf(trans)) m->Resume();
}

void PathRunning::Reflect(engine::TypeBuilder<PathRunning>& t) {
    t.Base<engine::Component>()
        .Field("pathManager", &PathRunning::pathManager, "the path container under the child \"Path\"", false)
        .Method("SetMoveTarget", &PathRunning::SetMoveTarget);
}

/*
 * Drives the rope from three flags that OnTick reads. With isMoving off, the pivot swings;
 * ChangeMoveState turns isMoving and isForward on, so the hook travels out instead. CatchHook
 * clears isForward to bring it back, and the "RopeEnd" contact clears isMoving, which lets the
 * swing go on. isInAnim holds both motions while the line is still updated.
 */
#include "minigames/CatchCartController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/LineRenderer.h"

// References that are already set are kept. Hook and line are searched below the pivot, so the
// pivot has to be found first; a missing line is not an error, as the rope works undrawn.
void CatchCartController::OnStart() {
    engine::Node* n = GetNode();
    if (!ropestart)
        if (engine::Node* s = n->GetName() == "ropestart_FGO" ? n : n->FindInDescendants("ropestart_FGO")) ropestart = s->GetTransform();
    if (!ropeend && ropestart)
        if (engine::Node* e = ropestart->GetNode()->FindInDescendants("ropeend_FGO")) ropeend = e->GetTransform();
    if (!line && ropestart)
        if (engine::Node* r = ropestart->GetNode()->FindInDescendants("rope_FGO")) line = r->GetComponent<engine::LineRenderer>();
    if (!ropestart || !ropeend)
        engine::Log::Error("CatchCartController: " + n->GetName() + " needs \"ropestart_FGO\" with \"ropeend_FGO\" under it");
}

void CatchCartController::ChangeMoveState() {
    isMoving = true;
    isForward = true;
}

void CatchCartController::OnTick() {
    engine::Transform* pivot = ropestart.Get();
    engine::Transform* hook = ropeend.Get();
    if (!pivot || !hook) return;
    const float dt = engine::Time::deltaTime();
    if (isMoving && !isInAnim) {
        const engine::Vector3 up = hook->Up();
        // Moving along the hook's own up axis keeps the path in line with the angle at which the
        // swing stopped.
        hook->SetPosition(hook->GetPosition() + (isForward ? up * (-moveSpeed * dt) : up * (kBackSpeed * dt)));
    }
    if (engine::LineRenderer* l = line.Get()) {
        l->SetPositionCount(2);
        l->SetPosition(0, pivot->GetPosition());
        l->SetPosition(1, hook->GetPosition());
    }
    if (!isMoving && !isInAnim) {
        engine::Vector3 e = pivot->GetLocalEulerAngles();
        // Brings the angle into the range above -180 up to 180, so 350 becomes -10 and can be
        // compared with a negative rangeMin.
        float z = std::fmod(e.z, 360.0f);
        if (z > 180) z -= 360;
        if (z <= -180) z += 360;
        // The sign follows the side that was passed instead of being flipped, so a pivot still
        // outside the range on the next tick keeps turning inwards.
        if (z > rangeMax || z < rangeMin) swingSign_ = z > rangeMax ? -1.0f : 1.0f;
        e.z = z + swingSign_ * anglespeed * dt;
        pivot->SetLocalEulerAngles(e);
    }
}

void CatchCartController::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->GetNode()->CompareTag("RopeEnd")) return;
    isMoving = false;
}

void CatchCartController::Reflect(engine::TypeBuilder<CatchCartController>& t) {
    using C = CatchCartController;
    t.Base<engine::Component>()
        .Field("line", &C::line, "the rope's line (on \"rope_FGO\")")
        .Field("ropestart", &C::ropestart, "the rope's pivot (\"ropestart_FGO\")")
        .Field("ropeend", &C::ropeend, "the hook (\"ropeend_FGO\")")
        .Field("anglespeed", &C::anglespeed, "swing, degrees per second")
        .Field("moveSpeed", &C::moveSpeed, "shooting out, units per second (back at 4)")
        .Field("isForward", &C::isForward, "shooting out")
        .Field("isMoving", &C::isMoving, "the hook is out")
        .Field("isInAnim", &C::isInAnim, "holds hook and swing")
        .Field("rangeMax", &C::rangeMax, "swing limit, degrees")
        .Field("rangeMin", &C::rangeMin, "swing limit, degrees")
        .Method("ChangeMoveState", &C::ChangeMoveState);
}

/*
 * Runs a frog through the RunnerSteer helpers: each tick checks the numbers, drifts, reads the
 * finger, steers, then limits the result to the band. There is no end test in the tick, so the
 * frog keeps going until working is cleared. A target can come from the finger or from
 * SetMoveTarget, and both use the same two fields.
 */
#include "minigames/GreenFrog.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "minigames/RunnerSteer.h"

using engine::Vector3;

void GreenFrog::OnStart() {
    m_trans = GetNode()->GetTransform();
    // Takes the first child, so the order of the children matters.
    skelAnim = GetNode()->GetTransform()->GetChild(0);
}

void GreenFrog::SetCamera(engine::Transform* cam) { m_camera = RunnerSteer::CameraOf(cam); }

void GreenFrog::SetMoveTarget(float x, float y) {
    // Keeps the frog's own z, so that steering stays in its plane.
    m_lastTargetPos = Vector3(x, y, GetNode()->GetTransform()->GetPosition().z);
    m_addtiveMove = true;
}

void GreenFrog::OnTick() {
    if (!working) return;
    engine::Transform* me = GetNode()->GetTransform();
    engine::Camera* cam = m_camera.Get();
    const float dt = engine::Time::deltaTime();
    // Checked on every tick because the fields can change during a run; bad numbers skip the frame
    // before anything moves.
    if (!RunnerSteer::NumbersOk("GreenFrog", speed, addtiveSpeed, border, &borderMax.y, warnedNumbers_)) return;
    RunnerSteer::Drift(me, cam, speed, dt);
    // The drift above works without a camera, but the finger and the band do not.
    if (!cam) return;
    RunnerSteer::State s{m_lastTargetPos, m_addtiveMove};
    // Must come before Steer, so that a finger held in this frame already counts.
    RunnerSteer::PointerTarget(cam, canOperation, me, s);
    RunnerSteer::Steer(me, s, addtiveSpeed, dt);
    // Comes last so that the band applies after drift and steering.
    RunnerSteer::Limit(me, cam, border, &borderMax.y, kCatchUp, addtiveSpeed, dt, nullptr);
}

void GreenFrog::Reflect(engine::TypeBuilder<GreenFrog>& t) {
    using G = GreenFrog;
    t.Base<engine::Component>()
        .Field("speed", &G::speed, "drift to the right, units per second")
        .Field("addtiveSpeed", &G::addtiveSpeed, "steering and catch-up speed")
        .Field("working", &G::working, "the frog moves")
        .Field("border", &G::border, "lower-left corner of the band, viewport")
        .Field("borderMax", &G::borderMax, "upper limit of the band (y), viewport")
        .Field("canOperation", &G::canOperation, "the finger steers")
        .Field("m_camera", &G::m_camera, "the game camera")
        .Field("m_lastTargetPos", &G::m_lastTargetPos, "", false)
        .Field("m_trans", &G::m_trans, "", false)
        .Field("m_addtiveMove", &G::m_addtiveMove, "", false)
        .Field("skelAnim", &G::skelAnim, "", false)
        .Method("SetCamera", &G::SetCamera)
        .Method("SetMoveTarget", &G::SetMoveTarget)
        .Method("SetFlip", &G::SetFlip);
}

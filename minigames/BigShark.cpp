/*
 * Moves the shark on each working tick in a fixed order: drift, pointer target, steering, then the
 * limit against the camera view. RunnerSteer does the calculations, while this class keeps what
 * has to last between ticks, such as the target, the move flag and the chase state. SetMoveTarget
 * feeds the same target from outside.
 */
#include "minigames/BigShark.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "minigames/RunnerSteer.h"

using engine::Vector3;

void BigShark::OnStart() { m_trans = GetNode()->GetTransform(); }

void BigShark::SetCamera(engine::Transform* cam) { m_camera = RunnerSteer::CameraOf(cam); }

void BigShark::SetMoveTarget(float x, float y) {
    // Keeps the shark's own z, so the target lies in the plane it already moves in.
    m_lastTargetPos = Vector3(x, y, GetNode()->GetTransform()->GetPosition().z);
    m_addtiveMove = true;
}

void BigShark::OnTick() {
    if (!working) return;
    engine::Transform* me = GetNode()->GetTransform();
    engine::Camera* cam = m_camera.Get();
    const float dt = engine::Time::deltaTime();
    // Comes before the drift, so rejected numbers stop the whole tick and move nothing.
    if (!RunnerSteer::NumbersOk("BigShark", speed, addtiveSpeed, border, nullptr, warnedNumbers_)) return;
    RunnerSteer::Drift(me, cam, speed, dt);
    if (!cam) return;  // without a camera the shark only drifts
    RunnerSteer::State s{m_lastTargetPos, m_addtiveMove};
    RunnerSteer::PointerTarget(cam, canOperation, me, s);
    RunnerSteer::Steer(me, s, addtiveSpeed, dt);
    // With viewportXMax 0.6 the threshold is 0.6 at rest and 0.54 during a chase. A shark at 0.57
    // therefore keeps a chase going but does not begin one, which stops the state from flickering
    // around one value.
    const float v = m_cameraChasing ? viewportXMax * 0.9f : viewportXMax;
    bool clampedLeft = false;
    const bool chased = RunnerSteer::Limit(me, cam, border, nullptr, v, addtiveSpeed, dt, &clampedLeft);
    // When Limit reports clampedLeft, its result is dropped and the chase state of the previous
    // tick stays.
    if (!clampedLeft) m_cameraChasing = chased;
}

void BigShark::Reflect(engine::TypeBuilder<BigShark>& t) {
    using B = BigShark;
    t.Base<engine::Component>()
        .Field("speed", &B::speed, "drift to the right, units per second")
        .Field("addtiveSpeed", &B::addtiveSpeed, "steering and catch-up speed")
        .Field("working", &B::working, "the shark moves")
        .Field("border", &B::border, "lower-left corner of the band, viewport")
        .Field("viewportXMax", &B::viewportXMax, "viewport x of the catch-up point")
        .Field("canOperation", &B::canOperation, "the finger steers")
        .Field("m_cameraChasing", &B::m_cameraChasing, "the camera caught up in the previous frame", false)
        .Field("m_camera", &B::m_camera, "the game camera")
        .Field("m_lastTargetPos", &B::m_lastTargetPos, "", false)
        .Field("m_trans", &B::m_trans, "", false)
        .Field("m_addtiveMove", &B::m_addtiveMove, "", false)
        .Method("SetCamera", &B::SetCamera)
        .Method("SetMoveTarget", &B::SetMoveTarget);
}

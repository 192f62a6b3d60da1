/*
 * Runs a side-scrolling runner through the RunnerSteer helpers, one fixed sequence per tick: check
 * the numbers, drift, read the finger, test for the end, steer, limit. SetBorderAndStart stores
 * the settings of a run and switches it on; passing the end position switches it off and calls
 * back. AddItemEvent is separate from the run and ties contacts with item nodes to a callback.
 */
#include "minigames/FreeRunning.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "interaction/Controller.h"
#include "interaction/LuaCallInteraction.h"
#include "minigames/RunnerSteer.h"

using engine::Vector3;

void FreeRunning::OnStart() { m_trans = GetNode()->GetTransform(); }

void FreeRunning::SetCamera(engine::Transform* cam) { m_camera = RunnerSteer::CameraOf(cam); }

void FreeRunning::SetMoveTarget(float x, float y) {
    // Keeps the runner's own z, so steering stays in its plane. canOperation is not looked at
    // here; it is passed on only for the finger.
    m_lastTargetPos = Vector3(x, y, GetNode()->GetTransform()->GetPosition().z);
    m_addtiveMove = true;
}

void FreeRunning::SetBorderAndStart(engine::Transform* cameraTrans, const engine::Vector2& minBorder,
                                    const engine::Vector2& maxBorder, float endX, float speedParam, float addtiveSpeedParam,
                                    float speedUpParam, Callback endCallBack) {
    // A null camera changes nothing: a run already going continues with its old settings.
    if (!cameraTrans) {
        engine::Log::Error("the Camera is Null!!!!");
        return;
    }
    SetCamera(cameraTrans);
    CameraEndPosX = endX;
    EndCallBack = std::move(endCallBack);
    border = minBorder;
    borderMax = maxBorder;
    speed = speedParam;
    addtiveSpeed = addtiveSpeedParam;
    SpeedUpPosx = speedUpParam;
    // The numbers are not checked here but on every tick. A target set earlier through
    // SetMoveTarget is not cleared either.
    working = true;
}

// Sets up one trigger area between the runner and each direct child of itemParent. Children added
// later are not covered, so call it once the items are in place.
void FreeRunning::AddItemEvent(engine::Transform* itemParent, ActionEx callBack) {
    if (!itemParent) return;
    engine::Transform* me = GetNode()->GetTransform();
    // The contacts go through the drag-and-drop controller of the runner's node.
    if (!GetNode()->GetComponent<Controller>()) GetNode()->AddComponent<Controller>();
    for (int i = 0; i < itemParent->GetChildCount(); ++i) {
        // The lambda holds a Ref and tests it on contact, because the item may be gone by then.
        engine::Ref<engine::Transform> child = itemParent->GetChild(i);
        LuaCallInteraction::SetTriggerArea(me, child.Get(), Callback([callBack, child]() {
            if (callBack && child) callBack(engine::Value(child.Get()));
        }), true, false);
    }
}

void FreeRunning::OnTick() {
    if (!working) return;
    engine::Transform* me = GetNode()->GetTransform();
    engine::Camera* cam = m_camera.Get();
    const float dt = engine::Time::deltaTime();
    // Bad numbers skip the whole frame, before anything moves. Of borderMax only y is used.
    if (!RunnerSteer::NumbersOk("FreeRunning", speed, addtiveSpeed, border, &borderMax.y, warnedNumbers_)) return;
    // This needs no camera, so without one the runner still drifts but the end of the run is not
    // tested.
    RunnerSteer::Drift(me, cam, speed, dt);
    if (!cam) return;  // steering and the band need the camera
    RunnerSteer::State s{m_lastTargetPos, m_addtiveMove};
    RunnerSteer::PointerTarget(cam, canOperation, me, s);
    // The camera's local x decides, not the runner's, and the test is strict: with 140 the run
    // goes on at 140 and ends just past it.
    if (cam->GetNode()->GetTransform()->GetLocalPosition().x > CameraEndPosX) {
        // Cleared before the callback so that the callback can start a new run through
        // SetBorderAndStart without it being switched off again.
        working = false;
        if (EndCallBack) EndCallBack();
        return;
    }
    RunnerSteer::Steer(me, s, addtiveSpeed, dt);
    // Comes last so that the band applies to the position after both drift and steering.
    RunnerSteer::Limit(me, cam, border, &borderMax.y, SpeedUpPosx, addtiveSpeed, dt, nullptr);
}

void FreeRunning::Reflect(engine::TypeBuilder<FreeRunning>& t) {
    using F = FreeRunning;
    t.Base<engine::Component>()
        .Field("speed", &F::speed, "drift to the right, units per second")
        .Field("addtiveSpeed", &F::addtiveSpeed, "steering and catch-up speed")
        .Field("working", &F::working, "the runner moves")
        .Field("border", &F::border, "lower-left corner of the band, viewport")
        .Field("borderMax", &F::borderMax, "upper limit of the band (y), viewport")
        .Field("SpeedUpPosx", &F::SpeedUpPosx, "viewport x of the catch-up point")
        .Field("canOperation", &F::canOperation, "the finger steers")
        .Field("m_camera", &F::m_camera, "the game camera")
        .Field("m_lastTargetPos", &F::m_lastTargetPos, "", false)
        .Field("m_trans", &F::m_trans, "", false)
        .Field("m_addtiveMove", &F::m_addtiveMove, "", false)
        .Field("CameraEndPosX", &F::CameraEndPosX, "camera local x where the run ends")
        .Field("EndCallBack", &F::EndCallBack, "", false)
        .Method("SetCamera", &F::SetCamera)
        .Method("SetMoveTarget", &F::SetMoveTarget)
        .Method("SetBorderAndStart", &F::SetBorderAndStart)
        .Method("AddItemEvent", &F::AddItemEvent);
}

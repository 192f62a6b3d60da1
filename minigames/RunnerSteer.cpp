/*
 * Holds the movement steps shared by side-scrolling runners, with no state of its own. The caller
 * passes its target and flag by reference in State: PointerTarget sets them and Steer uses them
 * up. Drift moves character and camera together, and Limit then keeps the character in a band of
 * the view through Horizontal and Vertical. ViewToWorld, PointerTarget and Limit measure depth as
 * a plain z difference, not along the camera's forward axis.
 */
#include "minigames/RunnerSteer.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

using engine::Vector3;

Vector3 RunnerSteer::ViewToWorld(engine::Camera* cam, engine::Transform* me, float vx, float vy) {
    const float depth = me->GetPosition().z - cam->GetNode()->GetTransform()->GetPosition().z;
    return cam->ViewportToWorldPoint(Vector3(vx, vy, depth));
}

void RunnerSteer::Drift(engine::Transform* me, engine::Camera* cam, float speed, float dt) {
    // One step for both, so drifting alone does not change where the character appears in the
    // view.
    const Vector3 step(speed * dt, 0, 0);
    me->SetPosition(me->GetPosition() + step);
    if (cam) {
        engine::Transform* c = cam->GetNode()->GetTransform();
        c->SetPosition(c->GetPosition() + step);
    }
}

bool RunnerSteer::PointerTarget(engine::Camera* cam, bool canOperation, engine::Transform* me, State s) {
    if (!cam || !canOperation || !engine::Input::GetMouseButton(0)) return false;
    Vector3 screen = engine::Input::MousePosition();
    screen.z = me->GetPosition().z - cam->GetNode()->GetTransform()->GetPosition().z;
    const Vector3 w = cam->ScreenToWorldPoint(screen);
    // State is passed by value but holds references, so these writes reach the runner's own
    // fields. Taking the character's z keeps Steer's move and distance in x and y.
    s.lastTargetPos = Vector3(w.x, w.y, me->GetPosition().z);
    s.addtiveMove = true;
    return true;
}

void RunnerSteer::Steer(engine::Transform* me, State s, float addtiveSpeed, float dt) {
    const Vector3 p = me->GetPosition();
    const Vector3 d = s.lastTargetPos - p;
    const float dist = d.Magnitude();
    // Dividing by dist makes the step addtiveSpeed * dt long: an offset of (3, 4, 0) with speed 10
    // and dt 0.1 moves (0.6, 0.8, 0). The 1 unit limit also keeps dist away from zero.
    if (s.addtiveMove && dist > 1.f)
        me->SetPosition(p + d * (addtiveSpeed * dt / dist));
    else
        s.addtiveMove = false;
}

bool RunnerSteer::Horizontal(engine::Transform* me, engine::Camera* cam, float lowX, float catchX, float addtiveSpeed,
                             float dt, bool* clampedLeft) {
    Vector3 p = me->GetPosition();
    if (clampedLeft) *clampedLeft = false;
    // The left edge wins: a character put back on it is not tested against catchX in the same
    // call.
    if (p.x < lowX) {
        p.x = lowX;
        me->SetPosition(p);
        if (clampedLeft) *clampedLeft = true;
        return false;
    }
    if (p.x > catchX) {
        // Only the camera moves here, so the character falls back in the view. cam must not be
        // null.
        engine::Transform* c = cam->GetNode()->GetTransform();
        c->SetPosition(c->GetPosition() + Vector3(addtiveSpeed * dt, 0, 0));
        return true;
    }
    return false;
}

void RunnerSteer::Vertical(engine::Transform* me, float lowY, bool hasUpper, float highY) {
    Vector3 p = me->GetPosition();
    if (p.y < lowY) {
        p.y = lowY;
        me->SetPosition(p);
    }
    if (hasUpper && p.y > highY) {
        p.y = highY;
        me->SetPosition(p);
    }
}

bool RunnerSteer::Limit(engine::Transform* me, engine::Camera* cam, const engine::Vector2& border, const float* upperY,
                        float catchV, float addtiveSpeed, float dt, bool* clampedLeft) {
    // All bounds are taken before Horizontal may push the camera, so Vertical works with the view
    // as it was at the start of the call. Both cam and me must be non-null.
    const Vector3 low = ViewToWorld(cam, me, border.x, border.y);
    const float high = upperY ? ViewToWorld(cam, me, border.x, *upperY).y : 0.f;
    const float catchX = ViewToWorld(cam, me, catchV, catchV).x;
    const bool chased = Horizontal(me, cam, low.x, catchX, addtiveSpeed, dt, clampedLeft);
    Vertical(me, low.y, upperY != nullptr, high);
    return chased;
}

bool RunnerSteer::NumbersOk(const char* who, float speed, float addtiveSpeed, const engine::Vector2& border,
                            const float* upperY, bool& warned) {
    const bool speeds = std::isfinite(speed) && speed >= 0 && std::isfinite(addtiveSpeed) && addtiveSpeed >= 0;
    // The isfinite tests reject NaN and infinity. Equal limits pass and give a band of zero
    // height.
    const bool band = std::isfinite(border.x) && std::isfinite(border.y) &&
                      (!upperY || (std::isfinite(*upperY) && *upperY >= border.y));
    if (speeds && band) return true;
    if (!warned) {
        warned = true;
        engine::Log::Error(std::string(who) + (speeds ? ": the band's upper limit is below its lower one"
                                                      : ": speed and addtiveSpeed must be numbers of at least 0") +
                           "; it does not move");
    }
    return false;
}

engine::Camera* RunnerSteer::CameraOf(engine::Transform* node) {
    // A null node and a node without a camera end alike, and each failing call logs again.
    engine::Camera* cam = node ? node->GetNode()->GetComponent<engine::Camera>() : nullptr;
    if (!cam) engine::Log::Error("There is no Camera Component");
    return cam;
}

/*
 * Steers a node toward Target at Speed, with a temporary extra velocity laid on top. SetInitSpeed
 * sets up that kick as CurSpeed, an opposing Acc and an end time; OnTick integrates it, turns the
 * node along the combined velocity, moves it and tests for arrival. On arrival Target is cleared,
 * which idles OnTick until SetTarget is called again.
 */
#include "minigames/ChaseBhv.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

using engine::Vector3;

namespace {

// Turns `from` toward `to` (degrees) by at most `step`, the shorter way round.
float ChaseTurn(float from, float to, float step) {
    // Maps the difference into -180..180. From 350 to 10: -340 + 540 = 200, less 180 gives +20, so
    // it turns up through 360 rather than back by 340.
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    if (std::fabs(d) <= step) return to;
    return from + (d > 0 ? step : -step);
}

}  // namespace

void ChaseBhv::OnStart() {
    if (!MyTransform) MyTransform = GetNode()->GetTransform();
    SetInitSpeed(CurSpeed);
}

// Since Acc is the negated kick, a kick of 3 along x is down to 0 after 1 s and near -3 after 2 s,
// when OnTick zeroes Acc.
void ChaseBhv::SetInitSpeed(const Vector3& speed) {
    CurSpeed = speed;
    Acc = -speed;
    // The kick fades and reverses for 2 s of game time, then stops counting.
    accStopAt_ = engine::Time::time() + 2.0;
}

void ChaseBhv::LookAt() {
    engine::Transform* t = MyTransform.Get();
    if (!t || !Target) return;
    Vector3 dir = Target->GetPosition() - t->GetPosition();
    if (dir.Magnitude() <= 0) return;
    Vector3 before = t->GetEulerAngles();
    // The full turn is applied just to read its Euler angles; the limited turn then replaces it,
    // with roll held at 0.
    t->SetRotation(engine::Quaternion::LookRotation(dir));
    Vector3 want = t->GetEulerAngles();
    const float step = RotSpeed * engine::Time::deltaTime();
    t->SetEulerAngles(Vector3(ChaseTurn(before.x, want.x, step), ChaseTurn(before.y, want.y, step), 0));
}

void ChaseBhv::OnTick() {
    engine::Transform* t = MyTransform.Get();
    if (!t || !Target) return;
    if (accStopAt_ >= 0 && engine::Time::time() >= accStopAt_) {
        Acc = Vector3::Zero();
        accStopAt_ = -1;
    }
    const float dt = engine::Time::deltaTime();
    Vector3 to = Target->GetPosition() - t->GetPosition();
    Vector3 v = to.Magnitude() > 0 ? to.Normalized() * Speed : Vector3::Zero();
    // A zero Acc marks the kick as over: CurSpeed keeps its last value but no longer counts.
    if (!(Acc.x == 0 && Acc.y == 0 && Acc.z == 0)) {
        CurSpeed = CurSpeed + Acc * dt;
        v = v + CurSpeed;
    }
    if (v.Magnitude() > 0) {
        Vector3 before = t->GetEulerAngles();
        t->SetRotation(engine::Quaternion::LookRotation(v));
        Vector3 want = t->GetEulerAngles();
        const float step = RotSpeed * dt;
        t->SetEulerAngles(Vector3(ChaseTurn(before.x, want.x, step), ChaseTurn(before.y, want.y, step), 0));
    }
    t->SetPosition(t->GetPosition() + v * dt);
    // Tested after the move, so the node is attached in the same tick that brings it within range.
    if (Vector3::Distance(t->GetPosition(), Target->GetPosition()) < 0.2f) {
        t->SetParent(Target.Get());
        Target = nullptr;
    }
}

void ChaseBhv::Reflect(engine::TypeBuilder<ChaseBhv>& t) {
    using C = ChaseBhv;
    t.Base<engine::Component>()
        .Field("MyTransform", &C::MyTransform, "own node")
        .Field("Target", &C::Target, "what it chases")
        .Field("CurSpeed", &C::CurSpeed, "initial kick")
        .Field("Speed", &C::Speed, "homing speed")
        .Field("Acc", &C::Acc, "", false)
        .Field("RotSpeed", &C::RotSpeed, "degrees per second")
        .Field("NeedAttachAfterReach", &C::NeedAttachAfterReach, "informational")
        .Method("SetInitSpeed", &C::SetInitSpeed)
        .Method("SetTarget", &C::SetTarget)
        .Method("LookAt", &C::LookAt);
}

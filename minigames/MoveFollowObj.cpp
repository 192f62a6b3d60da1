/*
 * Keeps a node at a wanted position derived from a target, worked out anew on each tick while
 * following is on. OnTick asks Wanted for the point, which settles each axis separately through
 * FollowAxis, and then jumps there or covers part of the distance. The m_working flag is the
 * switch: OnCreate sets it from OnStart_, and StartFollow and StopFollow change it later.
 */
#include "minigames/MoveFollowObj.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

using engine::Vector3;

namespace {
// The range applies after the freeze, so a frozen axis is still limited: own 12 with range 0 to 10
// gives 10. Ordering the limits first lets them be entered either way round, 5 and -5 acting as -5
// to 5, where std::clamp requires low not above high.
float FollowAxis(bool frozen, float own, float target, bool ranged, float lo, float hi) {
    float v = frozen ? own : target;
    if (ranged) v = std::clamp(v, std::min(lo, hi), std::max(lo, hi));
    return v;
}
}  // namespace

// OnStart_ is read just this once, so changing it later does not start following, and a
// StartFollow made before creation is overwritten.
void MoveFollowObj::OnCreate() {
    m_trans = GetNode()->GetTransform();
    m_working = OnStart_;
}

// The offset belongs to the target's side, so a frozen axis ignores it. With no target the result
// is the node's own position, still limited by the ranges.
Vector3 MoveFollowObj::Wanted() const {
    const Vector3 own = m_trans ? m_trans->GetPosition() : Vector3::Zero();
    const Vector3 tp = FollowTarget ? FollowTarget->GetPosition() + offset : own;
    return {FollowAxis(FreezeX, own.x, tp.x, useXRange, xMin, xMax), FollowAxis(FreezeY, own.y, tp.y, useYRange, yMin, yMax),
            FollowAxis(FreezeZ, own.z, tp.z, useZRange, zMin, zMax)};
}

void MoveFollowObj::OnTick() {
    if (!m_working || !FollowTarget || !m_trans) return;
    const Vector3 want = Wanted();
    if (useLerp) {
        // At lerpSpeed 5 a 0.02 s frame covers 0.1 of the remaining distance. A 0.5 s frame would
        // give 2.5, and the clamp to 1 keeps it from overshooting the target.
        const float f = std::clamp(engine::Time::deltaTime() * lerpSpeed, 0.0f, 1.0f);
        m_trans->SetPosition(Vector3::Lerp(m_trans->GetPosition(), want, f));
    } else {
        m_trans->SetPosition(want);
    }
}

void MoveFollowObj::Reflect(engine::TypeBuilder<MoveFollowObj>& t) {
    using M = MoveFollowObj;
    t.Base<engine::Component>()
        .Field("FollowTarget", &M::FollowTarget, "what it follows")
        .Field("offset", &M::offset, "added to the target's position")
        .Field("useLerp", &M::useLerp, "approach smoothly")
        .Field("lerpSpeed", &M::lerpSpeed, "fraction per second of the smooth approach")
        .Field("FreezeX", &M::FreezeX, "")
        .Field("FreezeY", &M::FreezeY, "")
        .Field("FreezeZ", &M::FreezeZ, "")
        .Field("OnStart", &M::OnStart_, "follow from creation")
        .Field("useXRange", &M::useXRange, "")
        .Field("xMin", &M::xMin, "")
        .Field("xMax", &M::xMax, "")
        .Field("useYRange", &M::useYRange, "")
        .Field("yMin", &M::yMin, "")
        .Field("yMax", &M::yMax, "")
        .Field("useZRange", &M::useZRange, "")
        .Field("zMin", &M::zMin, "")
        .Field("zMax", &M::zMax, "")
        .Field("m_working", &M::m_working, "", false)
        .Method("StartFollow", &M::StartFollow)
        .Method("StopFollow", &M::StopFollow);
}

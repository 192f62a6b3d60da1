/*
 * Runs a fish through a repeating cycle: choose a target, swim there, rest, then decide again
 * between wandering and fleeing. StartSaunter and StartEscape are the entry points; each sets
 * m_escape, which ChooseTarget and Move then read, and the end of a move leads to Rest, whose
 * delay calls one of the two again. OnTick can break into a wander when the pursuer comes near.
 * OnStart must have run first, since it records the scale and the wander band that targets depend
 * on.
 */
#include "minigames/EatenFish.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "minigames/MiniRandom.h"
#include "script/DoTw.h"

using engine::Vector3;

void EatenFish::OnStart() {
    engine::Transform* t = GetNode()->GetTransform();
    m_trans = t;
    m_orgScale = t->GetLocalScale();
    const float x = t->GetPosition().x;
    // The band is fixed around the starting place: at x = 10 with moveX 3 it is 7 to 13, wherever
    // the fish goes later.
    m_saunterMinX = x - moveX;
    m_saunterMaxX = x + moveX;
}

void EatenFish::Init(engine::Transform* from, Callback onSaunter, Callback onStartEscape) {
    m_escapeFrom = from;
    OnSaunter = std::move(onSaunter);
    OnStartEscape = std::move(onStartEscape);
}

void EatenFish::ChooseTarget() {
    engine::Transform* t = GetNode()->GetTransform();
    const Vector3 p = t->GetPosition();
    // Steps and bands from content that are no number, below 0 or upside down are a fault: the
    // sizes of the steps and the band between its two ends are used.
    auto size = [](float v) { return std::isfinite(v) ? std::fabs(v) : 0.f; };
    const float stepX = size(moveX), stepY = size(moveY);
    const bool bandsOk = stepX == moveX && stepY == moveY && std::isfinite(MinY) && std::isfinite(MaxY) && MinY <= MaxY &&
                         std::isfinite(m_saunterMinX) && std::isfinite(m_saunterMaxX);
    if (!bandsOk && !warnedBand_) {
        warnedBand_ = true;
        engine::Log::Error("EatenFish: moveX and moveY must be numbers of at least 0 and MinY at most MaxY");
    }
    // An end that is not finite is replaced by the current height.
    const float lowY = std::isfinite(MinY) ? (std::isfinite(MaxY) ? std::min(MinY, MaxY) : MinY) : p.y;
    const float highY = std::isfinite(MaxY) ? (std::isfinite(MinY) ? std::max(MinY, MaxY) : MaxY) : p.y;
    float y = p.y + MiniRandom::Range(-stepY, stepY);
    if (y > highY) y = highY;
    // Applied last, so the lower end wins if the two cross: with MinY 2, MaxY not a number and the
    // fish at height 1, the result is 2.
    if (y < lowY) y = lowY;
    float x;
    // Fleeing goes toward larger x by 1 to 1.5 steps and ignores the wander band; with moveX 4
    // that is 4 to 6 units.
    if (m_escape && m_escapeFrom) {
        x = p.x + stepX * MiniRandom::Range(1.f, 1.5f);
    } else {
        x = p.x + MiniRandom::Range(-stepX, stepX);
        if (std::isfinite(m_saunterMinX) && std::isfinite(m_saunterMaxX)) {
            // At x = 12 in a band of 7 to 13, a step of +3 gives 15 and is cut to 13. Taking min
            // and max of the ends keeps this right when a negative moveX has swapped them.
            x = std::max(x, std::min(m_saunterMinX, m_saunterMaxX));
            x = std::min(x, std::max(m_saunterMinX, m_saunterMaxX));
        }
    }
    m_currentTarget = Vector3(x, y, p.z);
    // The original scale is used for swimming left and its mirror image for swimming right.
    const float sx = x > p.x ? -m_orgScale.x : m_orgScale.x;
    t->SetLocalScale(Vector3(sx, m_orgScale.y, m_orgScale.z));
}

void EatenFish::Move() {
    if (!GetEnabled() || !GetNode()->GetActiveInHierarchy()) return;
    if (m_escape) {
        // Called for each flight move, not just the first, because Rest may lead back into
        // StartEscape.
        if (OnStartEscape) OnStartEscape();
    } else if (OnSaunter) {
        OnSaunter();
    }
    const float v = m_escape ? escapeSpeed : speed * MiniRandom::Range(0.8f, 1.2f);
    engine::Transform* t = GetNode()->GetTransform();
    const float dist = (m_currentTarget - t->GetPosition()).Magnitude();
    // Written as a negation so that NaN is caught too; the division by v below needs a positive
    // number.
    if (!(v > 0) || !std::isfinite(v)) {
        // A fish that cannot swim stays where it is and rests.
        if (!warnedSpeed_) engine::Log::Error("EatenFish: speed and escapeSpeed must be positive");
        warnedSpeed_ = true;
        Rest();
        return;
    }
    engine::Ref<EatenFish> self(this);
    // Duration is distance over speed: 6 units at speed 2 take 3 s. If the fish is disabled when
    // the move ends, the cycle stops there until a new start.
    move_ = DoTw::DoMove(t, m_currentTarget, dist / v, ActionEx([self](engine::Value) {
        EatenFish* f = self.Get();
        if (f && f->GetEnabled() && f->GetNode()->GetActiveInHierarchy()) f->Rest();
    }));
}

void EatenFish::Rest() {
    float wait = restTime;
    if (restTime + MiniRandom::Range(-timeRandomRange, timeRandomRange) < kMinRest) {
        restTime = kMinRest;
        wait = kMinRest;
    }
    engine::Ref<EatenFish> self(this);
    // A wait that is infinite, not a number or not positive is replaced by kMinRest.
    rest_ = DoTw::DelayCall(std::isfinite(wait) && wait > 0 ? wait : kMinRest, ActionEx([self](engine::Value) {
        EatenFish* f = self.Get();
        if (!f || !f->GetEnabled() || !f->GetNode()->GetActiveInHierarchy()) return;
        engine::Transform* from = f->m_escapeFrom.Get();
        // Just the horizontal distance counts, and a missing pursuer counts as far away. A fleeing
        // fish calms down only here, after a rest.
        if (!from || std::abs(from->GetPosition().x - f->GetNode()->GetTransform()->GetPosition().x) > kSafeFar)
            f->StartSaunter();
        else
            f->StartEscape();
    }));
}

void EatenFish::StartSaunter() {
    if (!GetEnabled() || !GetNode()->GetActiveInHierarchy()) return;
    m_escape = false;
    // Both pending steps are cancelled; a leftover move would pull the fish elsewhere, and a
    // leftover rest would start a second cycle beside this one.
    move_.Kill();
    rest_.Kill();
    ChooseTarget();
    Move();
}

void EatenFish::StartEscape() {
    if (!GetEnabled() || !GetNode()->GetActiveInHierarchy()) return;
    m_escape = true;
    move_.Kill();
    rest_.Kill();
    ChooseTarget();
    Move();
}

void EatenFish::OnTick() {
    // Without this, a near pursuer would restart the flight every tick, killing each move as it
    // began.
    if (m_escape) return;
    engine::Transform* from = m_escapeFrom.Get();
    if (from && std::abs(from->GetPosition().x - GetNode()->GetTransform()->GetPosition().x) < kFleeNear) StartEscape();
}

void EatenFish::Reflect(engine::TypeBuilder<EatenFish>& t) {
    using E = EatenFish;
    t.Base<engine::Component>()
        .Field("MinX", &E::MinX, "informational")
        .Field("MaxX", &E::MaxX, "informational")
        .Field("MinY", &E::MinY, "lowest target height")
        .Field("MaxY", &E::MaxY, "highest target height")
        .Field("restTime", &E::restTime, "seconds of rest after each move")
        .Field("timeRandomRange", &E::timeRandomRange, "")
        .Field("moveY", &E::moveY, "largest vertical step")
        .Field("moveX", &E::moveX, "half width of the wander band and horizontal step")
        .Field("speed", &E::speed, "wander speed")
        .Field("escapeSpeed", &E::escapeSpeed, "flight speed")
        .Field("m_orgScale", &E::m_orgScale, "", false)
        .Field("m_saunterMinX", &E::m_saunterMinX, "", false)
        .Field("m_saunterMaxX", &E::m_saunterMaxX, "", false)
        .Field("m_trans", &E::m_trans, "", false)
        .Field("m_escapeFrom", &E::m_escapeFrom, "the pursuer", false)
        .Field("m_currentTarget", &E::m_currentTarget, "", false)
        .Field("m_escape", &E::m_escape, "fleeing", false)
        .Field("OnSaunter", &E::OnSaunter, "", false)
        .Field("OnStartEscape", &E::OnStartEscape, "", false)
        .Method("Init", &E::Init)
        .Method("StartSaunter", &E::StartSaunter)
        .Method("StartEscape", &E::StartEscape);
}

/*
 * Runs one shot at a time as a small state machine: GoGoGo stores the path and callback and sets
 * m_work, then OnTick steps velocity and position until the node settles. The velocity starts out
 * backwards, turns under A in step1, carries the node past the origin in step2 and past the target
 * in step3, and step4 pulls it back. A is overwritten for that last phase, so GoGoGo saves it in
 * OrgA and the landing restores it.
 */
#include "minigames/ElasticMove.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

using engine::Vector3;

namespace {
// An axis the shot does not travel along (dir 0) never counts, and neither does v 0, so one moving
// axis is enough to decide.
bool Forward(float v, float dir) { return dir != 0 && (v > 0) == (dir > 0) && v != 0; }
}  // namespace

void ElasticMove::OnStart() {
    if (test && testO && testT) GoGoGo(testO->GetPosition(), testT->GetPosition(), {});
}

void ElasticMove::GoGoGo(const Vector3& origin, const Vector3& target, Callback ua) {
    // A call during a shot is dropped together with its callback.
    if (m_work) return;
    const float dist = Vector3::Distance(origin, target);
    if (!(dist > 0) || !std::isfinite(dist)) {
        // Nothing to travel: settle at once.
        GetNode()->GetTransform()->SetPosition(target);
        if (ua) ua();
        return;
    }
    OrgA = A;
    m_O = origin;
    m_T = target;
    m_ua = std::move(ua);
    GetNode()->GetTransform()->SetPosition(origin);
    m_dir = (target - origin) * (1.0f / dist);
    m_distance = dist;
    // With OrgV 10 and A 50 the node backs off for 0.2 s, about 1 unit, before it turns.
    m_currentV = -m_dir * OrgV;
    m_state = ElasticState::step1;
    m_work = true;
}

void ElasticMove::OnTick() {
    if (!m_work) return;
    const float dt = engine::Time::deltaTime();
    engine::Transform* t = GetNode()->GetTransform();
    Vector3 pos = t->GetPosition();
    switch (m_state) {
        case ElasticState::step1:
            m_currentV = m_currentV + m_dir * (A * dt);
            pos = pos + m_currentV * dt;
            if (Forward(m_currentV.x, m_dir.x) || Forward(m_currentV.y, m_dir.y)) m_state = ElasticState::step2;
            break;
        case ElasticState::step2:
        case ElasticState::step3: {
            pos = pos + m_currentV * dt;
            // Speed is tested before the gain, so it can pass VMax by up to one step of A * dt.
            if (m_currentV.Magnitude() < VMax) m_currentV = m_currentV + m_dir * (A * dt);
            const Vector3 fromO = pos - m_O;
            if (m_state == ElasticState::step2) {
                if (Forward(fromO.x, m_dir.x) || Forward(fromO.y, m_dir.y)) m_state = ElasticState::step3;
            } else if (fromO.Magnitude() > m_distance) {
                m_state = ElasticState::step4;
                const float v = m_currentV.Magnitude();
                // The pull back grows with the arrival speed: A 50, v 15 and OrgV 10 give -150,
                // which stops the overshoot in about 0.1 s.
                A = OrgV != 0 ? -(A * v) / OrgV * 2 : -A;
            }
            break;
        }
        case ElasticState::step4:
            m_currentV = m_currentV + m_dir * (A * dt);
            pos = pos + m_currentV * dt;
            if ((pos - m_O).Magnitude() < m_distance) {
                m_work = false;
                A = OrgA;
                t->SetPosition(m_T);
                // State is reset and the callback moved out before the call, so the callback may
                // itself start the next shot with GoGoGo.
                Callback ua = std::move(m_ua);
                m_ua = {};
                if (ua) ua();
                // Falling through instead would put pos over the exact target.
                return;
            }
            break;
    }
    t->SetPosition(pos);
}

void ElasticMove::Reflect(engine::TypeBuilder<ElasticMove>& t) {
    using E = ElasticMove;
    t.Base<engine::Component>()
        .Field("test", &E::test, "shoot from testO to testT when it first runs")
        .Field("testT", &E::testT, "")
        .Field("testO", &E::testO, "")
        .Field("OrgV", &E::OrgV, "wind-up speed")
        .Field("VMax", &E::VMax, "speed limit")
        .Field("A", &E::A, "acceleration")
        .Field("m_work", &E::m_work, "a shot is under way", false)
        .Field("m_state", &E::m_state, "", false);
}

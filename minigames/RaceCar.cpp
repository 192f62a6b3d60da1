/*
 * Drives a rival that the player overtakes. Init puts it in a lane and stores the callback,
 * WillBeChased places it beyond the right edge and arms it, and OnUpdate then moves it left until
 * it is behind the player. m_beChased gates the movement and m_sendMsg limits the report to one;
 * neither is reset here.
 */
#include "minigames/RaceCar.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "minigames/DriveManager.h"
#include "minigames/MinigameRandom.h"
#include "minigames/RaceMyCar.h"

void RaceCar::Init(Callback ua) {
    // Lanes count from 1. Without a manager, or with no lanes, the range shrinks to 1 to 1 and the
    // rival takes lane 1.
    const int lanes = m_mgr ? static_cast<int>(m_mgr->track2y.size()) : 0;
    ChangeTrack(MinigameRandom::Range(1, std::max(lanes, 1)), true);
    m_OnBeChased = std::move(ua);
}

void RaceCar::WillBeChased() {
    engine::Camera* cam = m_mgr ? m_mgr->GetCamera() : engine::Camera::Main();
    engine::Transform* t = GetNode()->GetTransform();
    if (cam) {
        const engine::Vector3 p = t->GetPosition();
        const engine::Vector3 v = cam->WorldToViewportPoint(p);
        // The rival's own viewport depth is passed back, so the edge is found at its distance from
        // the camera. Just x is taken over, which leaves the lane height alone.
        const engine::Vector3 edge = cam->ViewportToWorldPoint(engine::Vector3(1.15f, v.y, v.z));
        t->SetPosition(engine::Vector3(edge.x, p.y, p.z));
    }
    m_beChased = true;
}

void RaceCar::OnUpdate() {
    DriveManager* mgr = m_mgr.Get();
    if (!mgr || !mgr->working || !m_beChased) return;
    engine::Transform* t = GetNode()->GetTransform();
    engine::Vector3 p = t->GetLocalPosition();
    // With race speed 10 and rival speed 6 the rival drops back 4 units per second; a player
    // slower than the rivals sees it pull ahead.
    p.x -= (mgr->speed - mgr->otherSpeed) * engine::Time::deltaTime();
    t->SetLocalPosition(p);
    RaceMyCar* me = mgr->myCar.Get();
    if (m_sendMsg || !me) return;
    if (t->GetPosition().x < me->GetNode()->GetTransform()->GetPosition().x - 1) {
        m_sendMsg = true;
        // The callback is taken out of the member before it runs, so it is called once and may
        // itself store a new one through Init.
        Callback ua = std::move(m_OnBeChased);
        m_OnBeChased = {};
        // The rank first: a ChaseOne from the callback must pick the next rival ahead, not
        // put this one back in front.
        mgr->ChangeRank(-1);
        if (ua) ua();
    }
}

void RaceCar::Reflect(engine::TypeBuilder<RaceCar>& t) {
    using C = RaceCar;
    t.Base<CarBase>()
        .Field("m_beChased", &C::m_beChased, "placed to be overtaken")
        .Field("m_sendMsg", &C::m_sendMsg, "has reported being overtaken", false)
        .Field("m_OnBeChased", &C::m_OnBeChased, "called once when overtaken", false)
        .Method("Init", &C::Init)
        .Method("WillBeChased", &C::WillBeChased);
}

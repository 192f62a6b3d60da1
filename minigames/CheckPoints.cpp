/*
 * Tracks a held pointer and strikes off the check points its path passes, then calls back once the
 * working list is empty. StartCheck or StartCheckList fills that list and turns checking on;
 * OnTick turns the pointer into a world position and hands each stretch since the last one to
 * Consume. m_lastPos ties the ticks together, with (0, 0) standing for no previous sample.
 */
#include "minigames/CheckPoints.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "minigames/MinigameCamera.h"

using engine::Vector2;
using engine::Vector3;

// On failure the camera set earlier stays in use.
void CheckPoints::SetCamera(engine::Transform* cam) {
    engine::Camera* c = cam ? cam->GetNode()->GetComponent<engine::Camera>() : nullptr;
    if (!c) {
        engine::Log::Error("There is no Camera ... ");
        return;
    }
    m_cam = c;
}

void CheckPoints::StartCheckList(Callback ua, const std::vector<engine::Ref<engine::Transform>>* p) {
    m_ua = std::move(ua);
    if (p) points = *p;
    // The swipe works on its own copy, so the list a script or scene gave stays whole.
    m_checkPoints = points;
    m_ifCheck = true;
    m_lastPos = Vector2(0, 0);
}

// The children of p replace points; if p is null or has no children, the existing points are used
// again.
void CheckPoints::StartCheck(Callback ua, engine::Transform* p) {
    if (p && p->GetChildCount() > 0) {
        points.clear();
        for (int i = 0; i < p->GetChildCount(); ++i) points.emplace_back(p->GetChild(i));
    }
    StartCheckList(std::move(ua), nullptr);
}

void CheckPoints::Consume(const Vector2& p) {
    // The samples of this piece: floor(distance / (CheckRange - 0.1)) points stepping along the
    // piece from the last sample, then p itself.
    std::vector<Vector2> samples;
    const Vector2 d = p - m_lastPos;
    const float len = d.Magnitude();
    // Samples lie closer together than the catch radius, so a fast swipe does not jump over a
    // point. With CheckRange 1 the step is 0.9, and a stretch of length 2 is sampled at 0.9, 1.8
    // and its end.
    const float step = CheckRange - 0.1f;
    if (len > 0 && step > 0 && std::isfinite(len)) {
        const int n = static_cast<int>(len / step);
        const Vector2 dir = d * (1.0f / len);
        for (int i = 1; i <= n && i < 10000; ++i) samples.push_back(m_lastPos + dir * (step * i));
    }
    samples.push_back(p);
    // Runs backwards so that erasing entry i does not shift the entries still to be visited.
    for (int i = static_cast<int>(m_checkPoints.size()) - 1; i >= 0; --i) {
        engine::Transform* t = m_checkPoints[i].Get();
        // A point whose transform is gone counts as done; otherwise the list could never become
        // empty.
        if (!t) {
            m_checkPoints.erase(m_checkPoints.begin() + i);
            continue;
        }
        const Vector3 w = t->GetPosition();
        for (const Vector2& s : samples) {
            const float dx = w.x - s.x, dy = w.y - s.y;
            if (std::sqrt(dx * dx + dy * dy) < CheckRange) {
                m_checkPoints.erase(m_checkPoints.begin() + i);
                break;
            }
        }
    }
}

void CheckPoints::OnTick() {
    currTime += engine::Time::deltaTime();
    // Letting go does not clear m_lastPos, so this timed reset limits how long a new touch can be
    // joined to the old path.
    if (currTime >= clearTime) {
        currTime = 0;
        m_lastPos = Vector2(0, 0);
    }
    if (!m_ifCheck) return;
    engine::Camera* cam = MinigameCamera::Resolve(m_cam);
    Vector2 screen;
    if ((!cam && !MinigameCamera::OnOverlay(GetNode())) || !MinigameCamera::HeldPointer(screen)) return;
    Vector3 w = MinigameCamera::PointerFor(GetNode(), cam, screen, GetNode()->GetTransform()->GetPosition());
    Vector2 p(w.x, w.y);
    // The first sample of a piece is just recorded, as there is no stretch to test yet.
    if (!(m_lastPos.x == 0 && m_lastPos.y == 0)) Consume(p);
    if (m_checkPoints.empty()) {
        // Switched off before the callback, so a check started from inside it stays on.
        m_ifCheck = false;
        if (m_ua) m_ua();
    }
    m_lastPos = p;
}

void CheckPoints::Reflect(engine::TypeBuilder<CheckPoints>& t) {
    using C = CheckPoints;
    t.Base<engine::Component>()
        .Field("points", &C::points, "the check points")
        .Field("CheckRange", &C::CheckRange, "catch radius in world units")
        .Field("clearTime", &C::clearTime, "seconds after which a swipe piece starts again")
        .Field("m_ifCheck", &C::m_ifCheck, "checking is on", false)
        .Method("SetCamera", &C::SetCamera)
        .Method("StartCheck", &C::StartCheck)
        .Method("Left", [](C* c) { return static_cast<int>(c->m_checkPoints.size()); })
        .Method("Remaining", [](C* c) { return c->m_checkPoints; });
}

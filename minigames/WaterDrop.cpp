/*
 * Moves a reusable drop through one cycle: Launch starts the flight, OnTick advances it each
 * frame, a tagged hit turns growth into shrinking, and End hides the node and marks it ready. The
 * flags m_working and m_afterTrigger tell OnTick and OnTriggerEnter which phase applies, so a
 * finished drop ignores both until the next Launch.
 */
#include "minigames/WaterDrop.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/collision3d/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "minigames/MinigameRandom.h"

void WaterDrop::OnCreate() {
    m_trans = GetNode()->GetTransform();
    if (!m_collider) m_collider = GetNode()->GetComponent<engine::Collider>();
}

void WaterDrop::Launch(const engine::Vector3& velocity, float g, engine::Camera* cam) {
    GetNode()->SetActive(true);
    // A drop can be launched before its creation hook has run, so the references are fetched here
    // if still missing.
    if (!m_trans) OnCreate();
    m_V = velocity;
    // A NaN or infinite value would spread through the velocity into the position, so it counts as
    // no gravity.
    m_G = std::isfinite(g) ? g : 0;
    m_camera = cam;
    m_afterTrigger = false;
    m_ready = false;
    m_working = true;
    m_trans->SetLocalScale(engine::Vector3(0.5f, 0.5f, 0.5f));
    // The previous flight's splash may have left the collider disabled.
    if (m_collider) m_collider->SetEnabled(true);
}

void WaterDrop::End() {
    GetNode()->SetActive(false);
    m_afterTrigger = true;
    m_ready = true;
    m_working = false;
    if (m_trans) m_trans->SetLocalScale(engine::Vector3(0.5f, 0.5f, 0.5f));
}

void WaterDrop::OnTick() {
    if (!m_working || !m_trans) return;
    const float dt = engine::Time::unscaledDeltaTime();
    engine::Transform* t = m_trans.Get();
    // Position uses the velocity from before this frame's gravity: with upward speed 2, m_G 10 and
    // dt 0.1 the drop rises 0.2, then slows to 1.
    t->SetPosition(t->GetPosition() + m_V * dt);
    m_V = m_V + engine::Vector3(0, -m_G, 0) * dt;
    const float grow = (m_afterTrigger ? -2.5f : 1.0f) * dt;
    t->SetLocalScale(t->GetLocalScale() + engine::Vector3(grow, grow, grow));
    auto* cam = dynamic_cast<engine::Camera*>(m_camera.Get());
    const bool below = cam && cam->WorldToViewportPoint(t->GetPosition()).y < -0.2f;
    // A splash at scale 0.75 shrinks at 2.5 per second and ends after about 0.26 seconds. Without
    // a camera, only the scale can end the flight.
    if (t->GetLocalScale().x <= 0.1f || below) End();
}

void WaterDrop::OnTriggerEnter(engine::Collider* other) {
    if (!m_working || m_afterTrigger || !other || !other->GetNode()->CompareTag("TakeShower")) return;
    m_afterTrigger = true;
    // One splash per flight: the disabled collider and m_afterTrigger both keep further contacts
    // from changing the velocity again.
    if (m_collider) m_collider->SetEnabled(false);
    m_V = engine::Vector3(static_cast<float>(MinigameRandom::Range(-5, 4)), static_cast<float>(MinigameRandom::Range(3, 6)), 0);
}

void WaterDrop::Reflect(engine::TypeBuilder<WaterDrop>& t) {
    using W = WaterDrop;
    t.Base<engine::Component>()
        .Field("m_ready", &W::m_ready, "free for reuse", false)
        .Field("m_working", &W::m_working, "flying", false)
        .Field("m_afterTrigger", &W::m_afterTrigger, "has splashed", false)
        .Field("m_V", &W::m_V, "velocity", false)
        .Field("m_G", &W::m_G, "gravity", false)
        .Field("m_camera", &W::m_camera, "", false)
        .Field("m_collider", &W::m_collider, "its 3D collider")
        .Field("m_trans", &W::m_trans, "", false)
        .Method("Launch", &W::Launch)
        .Method("End", &W::End);
}

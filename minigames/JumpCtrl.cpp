/*
 * Moves a node along a vertical arc by stepping an offset and a velocity each frame. Jump turns
 * the wanted peak and duration into a launch speed and a constant downward pull, and OnTick
 * applies them until the offset drops below zero. Nothing moves until m_working is set, even if
 * Jump was already called.
 */
#include "minigames/JumpCtrl.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"

using engine::Vector3;

void JumpCtrl::StartWork() {
    m_working = true;
    m_orgY = GetNode()->GetTransform()->GetLocalPosition().y;
    m_offset = 0;
}

void JumpCtrl::Jump() {
    // A call in mid-air is ignored; otherwise m_orgY would be taken from a raised position.
    if (m_jumping) return;
    if (!(time > 0) || !std::isfinite(time) || !std::isfinite(height)) {
        engine::Log::Error("JumpCtrl on '" + GetNode()->GetName() + "': a jump needs a positive time");
        return;
    }
    // With height 5 and time 2 both values are 10: the velocity reaches zero after 1 second, at 10
    // * 1 - 10 * 1 / 2 = 5.
    m_currentV = 4 * height / time;
    m_G = 8 * height / (time * time);
    m_orgY = GetNode()->GetTransform()->GetLocalPosition().y;
    m_offset = 0;
    m_jumping = true;
}

void JumpCtrl::OnTick() {
    if (!m_working) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::A)) Jump();
    if (!m_jumping) return;
    const float dt = engine::Time::deltaTime();
    engine::Transform* t = GetNode()->GetTransform();
    m_offset += m_currentV * dt;
    engine::Transform* parent = t->GetParent();
    if (followParent || !parent)
        t->SetLocalPosition(Vector3(0, m_offset, 0));
    else
        t->SetPosition(parent->GetPosition() + Vector3(0, m_orgY + m_offset, 0));
    m_currentV -= m_G * dt;
    // The last step can overshoot the start, so the height saved at takeoff is restored.
    if (m_offset < 0) {
        m_offset = 0;
        Vector3 p = t->GetLocalPosition();
        t->SetLocalPosition(Vector3(p.x, m_orgY, p.z));
        m_jumping = false;
    }
}

void JumpCtrl::Reflect(engine::TypeBuilder<JumpCtrl>& t) {
    using J = JumpCtrl;
    t.Base<engine::Component>()
        .Field("followParent", &J::followParent, "jump in the parent's space")
        .Field("height", &J::height, "peak height")
        .Field("time", &J::time, "seconds of a jump")
        .Field("m_working", &J::m_working, "", false)
        .Field("m_jumping", &J::m_jumping, "", false)
        .Field("m_offset", &J::m_offset, "height above the start", false)
        .Method("StartWork", &J::StartWork)
        .Method("Jump", &J::Jump);
}

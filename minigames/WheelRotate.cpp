/*
 * Turns its node a little each frame while m_working is set, either by OnStart or through
 * StartRotate.
 */
#include "minigames/WheelRotate.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

void WheelRotate::OnStart() {
    // With startSpinning false the flag is left alone, so an earlier StartRotate(true) still
    // holds.
    if (startSpinning) m_working = true;
}

void WheelRotate::OnTick() {
    if (!m_working) return;
    engine::Transform* t = GetNode()->GetTransform();
    // Scaling by frame time keeps the speed independent of frame rate: 90 on an axis adds 1.8
    // degrees in a 0.02 second frame.
    t->SetEulerAngles(t->GetEulerAngles() + RotateSpeed * engine::Time::deltaTime());
}

void WheelRotate::Reflect(engine::TypeBuilder<WheelRotate>& t) {
    using W = WheelRotate;
    t.Base<engine::Component>()
        .Field("OnStart", &W::startSpinning, "spin from the first run")
        .Field("RotateSpeed", &W::RotateSpeed, "degrees per second per axis")
        .Field("m_working", &W::m_working, "spinning", false)
        .Method("StartRotate", &W::StartRotate);
}

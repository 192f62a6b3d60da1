/*
 * Reads one pointer per tick and turns its press, hold and release into messages on the event bus.
 * The reading starts fresh on each tick, while the press position and the interval timer live in
 * the component's fields and link one tick to the next.
 */
#include "interaction/DragCtrlSpeed.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "services/EventMgr.h"

namespace {
struct DragCtrlSpeedPointer {
    bool down = false, held = false, up = false;
    float x = 0;
};

// While a touch exists the mouse is not read, so the two sources never mix within one reading.
DragCtrlSpeedPointer DragCtrlSpeedRead() {
    const engine::InputState& in = engine::Input::State();
    DragCtrlSpeedPointer p;
    if (!in.Touches().empty()) {
        const engine::Touch& t = in.Touches().front();
        p.down = t.phase == engine::TouchPhase::Began;
        p.up = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
        // Also true on the tick of the press, which is why OnTick tests down before held.
        p.held = !p.up;
        p.x = t.position.x;
        return p;
    }
    p.down = in.MouseDown(0);
    p.held = in.MouseHeld(0);
    p.up = in.MouseUp(0);
    p.x = in.MousePosition().x;
    return p;
}
}  // namespace

void DragCtrlSpeed::OnTick() {
    const DragCtrlSpeedPointer p = DragCtrlSpeedRead();
    if (p.down) {
        m_org = p.x;
        m_currentChange = 0;
        m_timer = 0;
        EventMgr::Instance()->Send("StartDragChangeSpeed", engine::Value(0));
    } else if (p.held) {
        m_timer += engine::Time::deltaTime();
        if (m_timer > kInterval) {
            // Restarts at zero and drops the excess: with ticks of 0.06 s the timer reads 0.06,
            // 0.12, 0.18 and sends on the third.
            m_timer = 0;
            m_currentChange = p.x - m_org;
            EventMgr::Instance()->Send("DragChangeSpeed", engine::Value(static_cast<double>(m_currentChange)));
        }
    }
    // Not an else branch, so a tick that reports both press and release sends the start and then
    // the stop.
    if (p.up) EventMgr::Instance()->Send("StopDragChangeSpeed");
}

void DragCtrlSpeed::Reflect(engine::TypeBuilder<DragCtrlSpeed>& t) {
    t.Base<engine::Component>()
        .Field("m_org", &DragCtrlSpeed::m_org, "pointer x at the press", false)
        .Field("m_currentChange", &DragCtrlSpeed::m_currentChange, "distance of the last event", false)
        .Field("m_timer", &DragCtrlSpeed::m_timer, "time since the last event", false);
}

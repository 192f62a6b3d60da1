#pragma once
// Turns a horizontal swipe of the primary pointer (the first touch, else the left mouse
// button) into speed-change events on the event bus: "StartDragChangeSpeed" (0) on the press,
// "DragChangeSpeed" (pixels from the press, x) every 0.15 s while held, "StopDragChangeSpeed"
// on the release.
#include "engine/core/Component.h"

class DragCtrlSpeed : public engine::Component {
    SPROUT_OBJECT(DragCtrlSpeed, engine::Component)
public:
    float m_org = 0;
    float m_currentChange = 0;
    float m_timer = 0;

    static constexpr float kInterval = 0.15f;

    static void Reflect(engine::TypeBuilder<DragCtrlSpeed>& t);

protected:
    void OnTick() override;
};

#pragma once
// Jumps its node on a parabola: peaks at `height` after time / 2 and lands after `time`.
#include "engine/core/Component.h"

class JumpCtrl : public engine::Component {
    SPROUT_OBJECT(JumpCtrl, engine::Component)
public:
    bool followParent = true;
    float height = 5;
    float time = 2;
    bool m_working = false;
    float m_G = 0;
    float m_orgY = 0;
    float m_currentV = 0;
    float m_offset = 0;
    bool m_jumping = false;

    void StartWork();
    void Jump();
    static void Reflect(engine::TypeBuilder<JumpCtrl>& t);

protected:
    void OnTick() override;
};

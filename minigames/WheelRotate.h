#pragma once
// A spinning wheel: while spinning, RotateSpeed × frame time is added to its Euler angles.
// (The field "OnStart" is the member startSpinning here, beside the first-run hook.)
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class WheelRotate : public engine::Component {
    SPROUT_OBJECT(WheelRotate, engine::Component)
public:
    bool startSpinning = true;
    engine::Vector3 RotateSpeed;
    bool m_working = false;

    void StartRotate(bool start) { m_working = start; }
    static void Reflect(engine::TypeBuilder<WheelRotate>& t);

protected:
    void OnStart() override;
    void OnTick() override;
};

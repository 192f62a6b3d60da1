#pragma once
// A hook on a swinging rope: the pivot ("ropestart_FGO") swings between rangeMin and rangeMax
// degrees; ChangeMoveState shoots the hook ("ropeend_FGO") out along its down direction until it
// touches an object (CatchHook), then it comes back up until it is home again (a collider tagged
// "RopeEnd" entering this node's trigger), and the swing resumes.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactHandlers.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

class CatchCartController : public engine::Component, public engine::TriggerHandler2D {
    SPROUT_OBJECT(CatchCartController, engine::Component)
public:
    static constexpr float kBackSpeed = 4;  // units per second on the way back

    engine::Ref<engine::LineRenderer> line;
    engine::Ref<engine::Transform> ropestart;
    engine::Ref<engine::Transform> ropeend;
    float anglespeed = 20;
    float moveSpeed = 5;
    bool isForward = false;
    bool isMoving = false;
    bool isInAnim = false;
    float rangeMax = 80;
    float rangeMin = -80;

    void ChangeMoveState();
    static void Reflect(engine::TypeBuilder<CatchCartController>& t);

protected:
    void OnStart() override;
    void OnTick() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    float swingSign_ = 1;
};

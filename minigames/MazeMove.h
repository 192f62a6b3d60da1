#pragma once
// A maze character: while the finger is held it walks to the neighbouring way point in the
// finger's direction, one way point at a time, marking each it reaches; it can also walk by
// itself to a way point. Feeds its QueueMove trail (the followers' path).
#include "boot/ActionEx.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "minigames/MazeWayPoint.h"
#include "minigames/QueueMove.h"

namespace engine {
class Transform;
}

class MazeMove : public engine::Component {
    SPROUT_OBJECT(MazeMove, engine::Component)
public:
    engine::Ref<MazeWayPoint> curPoint;
    float speed = 1;
    engine::Vector3 targetPos;
    bool IsMove = false;
    engine::Vector3 autoPrePos;
    float AutoMoveStepLen = 1.5f;
    float defaultScaleX = 1;
    bool canMove = true;
    engine::Vector3 mousePosition;
    engine::Ref<MazeWayPoint> targetPoint;
    bool autoMove = false;
    ActionEx autoMoveCall;
    engine::Value autoMoveCallTar;
    engine::Ref<QueueMove> qm;
    ActionEx moveAction;
    ActionEx StopmoveAction;

    void SetTargetPos(const engine::Vector3& p);
    void SetMoveState(bool move) { canMove = move; }
    void StartMoveAction(ActionEx a) { moveAction = std::move(a); }
    void StopMoveAction(ActionEx a) { StopmoveAction = std::move(a); }
    void AutoMove(engine::Transform* trans, ActionEx act, engine::Value target);
    static void Reflect(engine::TypeBuilder<MazeMove>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    void ChooseTarget();
    void Trail(const engine::Vector3& p);
};

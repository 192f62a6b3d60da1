/*
 * Walks a character over a graph of MazeWayPoints in one of two ways. A walk begun by AutoMove
 * owns the tick until it arrives; otherwise a held pointer is turned into a world point,
 * ChooseTarget picks a neighbour of curPoint from it, and the node steps toward targetPos.
 * Targets, and spaced points of an automatic walk, are also pushed into the node's QueueMove if it
 * has one. The pointer moves nothing until curPoint is set.
 */
#include "minigames/MazeMove.h"

#include <cmath>

#include "boot/RunEnv.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "minigames/MinigameCamera.h"

using engine::Vector3;

void MazeMove::Trail(const Vector3& p) {
    if (qm) qm->PushWayPoint(p);
}

void MazeMove::SetTargetPos(const Vector3& p) {
    targetPos = p;
    Trail(p);
}

void MazeMove::OnStart() {
    qm = GetNode()->GetComponent<QueueMove>();
    targetPoint = curPoint;
    targetPos = GetNode()->GetTransform()->GetPosition();
    Trail(targetPos);
    defaultScaleX = GetNode()->GetTransform()->GetLocalScale().x;
}

void MazeMove::ChooseTarget() {
    MazeWayPoint* cur = curPoint.Get();
    if (!cur) return;
    // Measured from curPoint and not from the character, so the choice stays among the same
    // neighbours while it is between two points.
    const Vector3 offset = mousePosition - cur->GetNode()->GetTransform()->GetPosition();
    targetPoint = nullptr;
    // A pointer within 0.3 on both axes picks nothing; targetPos then keeps its old value and the
    // character still finishes that leg while the pointer is held. An offset of (0.2, 0.5) is
    // enough and asks for the upper neighbour first.
    if (std::fabs(offset.x) > 0.3f || std::fabs(offset.y) > 0.3f) targetPoint = cur->GetPoint(offset.x, offset.y);
    if (targetPoint) SetTargetPos(targetPoint->GetNode()->GetTransform()->GetPosition());
}

void MazeMove::AutoMove(engine::Transform* trans, ActionEx act, engine::Value target) {
    MazeWayPoint* wp = trans ? trans->GetNode()->GetComponent<MazeWayPoint>() : nullptr;
    if (!wp) return;
    // curPoint becomes the destination at once, before the walk, so later pointer control chooses
    // among that point's neighbours.
    curPoint = wp;
    targetPoint = wp;
    SetTargetPos(trans->GetPosition());
    autoMoveCall = std::move(act);
    autoMoveCallTar = std::move(target);
    autoPrePos = GetNode()->GetTransform()->GetPosition();
    autoMove = true;
}

void MazeMove::OnTick() {
    engine::Transform* t = GetNode()->GetTransform();
    const float dt = engine::Time::deltaTime();
    if (autoMove) {
        Vector3 pos = t->GetPosition();
        if (std::fabs(pos.x - targetPos.x) < 0.1f && std::fabs(pos.y - targetPos.y) < 0.1f) {
            t->SetPosition(targetPos);
            // Cleared before the callback, so the flag of a new walk started inside it is not
            // wiped afterwards.
            autoMove = false;
            if (autoMoveCall) autoMoveCall(autoMoveCallTar);
        } else {
            t->SetPosition(Vector3::MoveTowards(pos, targetPos, speed * dt));
            // The straight distance from the last trail point decides: with the default 1.5, a
            // point is dropped on the first tick that reaches or passes 1.5 units.
            if (Vector3::Distance(t->GetPosition(), autoPrePos) >= AutoMoveStepLen) {
                autoPrePos = t->GetPosition();
                Trail(autoPrePos);
            }
        }
        return;
    }
    engine::Vector2 screen;
    if (!canMove || !GetNode()->GetActiveInHierarchy() || !MinigameCamera::HeldPointer(screen)) return;
    engine::Ref<engine::Component> none;
    engine::Camera* cam = MinigameCamera::Resolve(none);
    const bool overlay = MinigameCamera::OnOverlay(GetNode());
    if (!cam && !overlay) return;
    const Vector3 pos = t->GetPosition();
    Vector3 w = overlay ? Vector3(screen.x, screen.y, 0) : cam->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0));
    mousePosition = Vector3(w.x, w.y, pos.z);
    if (!curPoint) return;
    ChooseTarget();
    if (targetPoint && std::fabs(pos.x - targetPos.x) < 0.1f && std::fabs(pos.y - targetPos.y) < 0.1f) {
        // Kept in a local because the next ChooseTarget overwrites targetPoint, while
        // StopmoveAction has to report the point just reached.
        MazeWayPoint* reached = targetPoint.Get();
        curPoint = reached;
        reached->ShowSprite();
        ChooseTarget();
        if (StopmoveAction) StopmoveAction(engine::Value(static_cast<engine::Object*>(reached)));
        IsMove = true;
        return;
    }
    Vector3 scale = t->GetLocalScale();
    // The start scale supplies the size and sign: with defaultScaleX 1, a pointer to the left
    // gives -1.
    scale.x = pos.x > mousePosition.x ? -defaultScaleX : defaultScaleX;
    t->SetLocalScale(scale);
    t->SetPosition(Vector3::MoveTowards(pos, targetPos, speed * dt));
    // Carries a null object when the pointer is too close to curPoint, or no neighbour lies that
    // way.
    if (moveAction) moveAction(engine::Value(static_cast<engine::Object*>(targetPoint.Get())));
    IsMove = false;
}

void MazeMove::Reflect(engine::TypeBuilder<MazeMove>& t) {
    using M = MazeMove;
    t.Base<engine::Component>()
        .Field("curPoint", &M::curPoint, "the way point it stands on or last reached")
        .Field("speed", &M::speed, "units per second")
        .Field("targetPos", &M::targetPos, "where it walks to", false)
        .Field("IsMove", &M::IsMove, "a way point was just reached", false)
        .Field("AutoMoveStepLen", &M::AutoMoveStepLen, "trail spacing of an automatic walk")
        .Field("canMove", &M::canMove, "pointer control is allowed")
        .Field("targetPoint", &M::targetPoint, "the way point being walked to", false)
        .Field("autoMove", &M::autoMove, "an automatic walk is under way", false)
        .Method("SetTargetPos", &M::SetTargetPos)
        .Method("SetMoveState", &M::SetMoveState)
        .Method("StartMoveAction", &M::StartMoveAction)
        .Method("StopMoveAction", &M::StopMoveAction)
        .Method("AutoMove", &M::AutoMove);
}

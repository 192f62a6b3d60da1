#pragma once
// A follow-the-leader chain: the head keeps a short trail of its positions and hands each
// follower a point of it; followers walk to their points.
#include <deque>
#include <vector>

#include "boot/ActionEx.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

class QueueMove : public engine::Component {
    SPROUT_OBJECT(QueueMove, engine::Component)
public:
    bool IsHead = true;
    float Speed = 1;
    bool IsFollow = false;
    std::deque<engine::Vector3> Wps;
    std::vector<engine::Ref<engine::Node>> Children;
    engine::Vector3 Target;
    ActionEx StartMoveFun;
    ActionEx EndMoveFun;
    engine::Vector3 lastSetPos;

    void PushWayPoint(const engine::Vector3& p);
    void AddChild(engine::Node* node);
    void RemoveChild(engine::Node* node);
    void SetTarget(const engine::Vector3& target);
    void SetStartMoveFun(ActionEx f) { StartMoveFun = std::move(f); }
    void SetEndMoveFun(ActionEx f) { EndMoveFun = std::move(f); }
    static void Reflect(engine::TypeBuilder<QueueMove>& t);

protected:
    void OnTick() override;

private:
    void HandOut();
    bool everHadFollower_ = false;
    bool hasLast_ = false;
};

#pragma once
// A grabber on a rope (in the UI): its head swings below the rope's anchor until a script gives
// it a target; then the head flies to the target at up to 1000 units per second, takes it onto
// one of its attach points, flies home (the head's parent) and reports.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Delegate.h"

namespace engine {
class Transform;
}

class CatcherController : public engine::Component {
    SPROUT_OBJECT(CatcherController, engine::Component)
public:
    using Callback = engine::Delegate<>;
    static constexpr float kHeadSpeed = 1000;   // units per second
    static constexpr float kCatchRadius = 120;  // an item is taken within this distance
    static constexpr float kHomeRadius = 5;     // home is reached within this distance

    engine::Ref<engine::Transform> Target;
    std::vector<engine::Ref<engine::Transform>> Attaches;
    int TargetAttachId = 0;
    engine::Ref<engine::Transform> Head;
    engine::Ref<engine::Transform> Tail;
    float SwingAngle = 0;
    float SwingAngleMax = 20;
    float SwingLen = 120;
    float SwingSpeedDir = -0.2f;
    Callback ReachCallBack;
    bool IsSwing = false;

    void SetTarget(engine::Transform* trans, Callback act, int addId);
    // Empties attach point `id` (0 < id < count), or every attach point for any other id.
    void ClearAttack(int id);
    static void Reflect(engine::TypeBuilder<CatcherController>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    void FindParts();
    bool found_ = false;
};

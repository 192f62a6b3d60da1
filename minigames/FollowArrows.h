#pragma once
// An aiming arrow: while the button is held it points from the pivot (31, 115) on the screen
// toward the finger, limited to -6..26 degrees, and reports the angle on release.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "interaction/CallBackFun.h"

namespace engine {
class Transform;
}

class FollowArrows : public engine::Component {
    SPROUT_OBJECT(FollowArrows, engine::Component)
public:
    double Angle = 0;
    engine::Vector3 Direction;
    engine::Vector3 Mouse;
    engine::Vector3 Obj;
    engine::Ref<engine::Transform> Jantou;
    bool IsActive = false;
    std::shared_ptr<CallBackFun> callBack;

    void SetMouseUpAction(ActionEx act, bool once) { callBack = std::make_shared<CallBackFun>(std::move(act), once); }
    static void Reflect(engine::TypeBuilder<FollowArrows>& t);

protected:
    void OnStart() override;
    void OnTick() override;
};

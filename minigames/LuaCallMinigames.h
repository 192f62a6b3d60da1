#pragma once
// The mini-game layer's entries of the script facade LuaCall: eyes, path movers, the elastic
// shot, reveals, countdowns, floating and the chaser's target. A missing node or component does
// nothing.
#include "boot/ActionEx.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
class Transform;
}

class LuaCallMinigames {
public:
    using Callback = engine::Delegate<>;

    static void EyeFollowObj(engine::Transform* eye, engine::Transform* target);
    static void SetBoneFollow(engine::Transform* eye, bool active);
    static void SplineStartMove(engine::Transform* trans, float speed, ActionEx ua);
    static void ElasticMove(engine::Transform* trans, const engine::Value& org, const engine::Value& target, Callback ua);
    static void OpenFlower(engine::Transform* trans);
    static void CountDown(engine::Transform* trans, int seconds, Callback ua);
    static void SetFloatAndBreath(engine::Transform* trans, bool needBreath, bool needFloat);
    static void StopFloatAndBreath(engine::Transform* trans);
    // The grabber's target (with its callback and attach point) and the chaser's target.
    static void SetTagetTrans(engine::Transform* trans, engine::Transform* tag, Callback act = {}, int addId = 0);
    static void ClearAttachTrans(engine::Transform* trans, int addId);
    // The shower game: start or stop with the camera of node `cam` (else the main camera),
    // release, and the receiver's report.
    static void StartShower(engine::Transform* trans, engine::Transform* cam, bool start);
    static void ReleaseShower(engine::Transform* trans);
    static void SetTakeShowerCallback(engine::Transform* trans, Callback cb, bool once);

    static void Register(engine::TypeRegistry& registry);
};

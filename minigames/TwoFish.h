#pragma once
// One fish of the catching game: swims in from the side, roams to random spots of its pond and,
// when tapped, either waits to be caught (it slides into the net when the net opens) or escapes.
// Started and told about the net by "EvtFishStart", "EvtOpenNetBag" and "EvtFishOut"; reports
// "EvtOnClickFish", "EventOnCatchFish" and "EvtOnFishEscape".
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/ColliderPointerHandler.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

enum class EFishState : int { Enter = 0, Swiming = 1, Flow = 2, Catching = 3, Escape = 4, Over = 5 };

class TwoFish : public engine::Component, public engine::ColliderPointerHandler {
    SPROUT_OBJECT(TwoFish, engine::Component)
public:
    float moveMinY = -4.5f;
    float moveMaxY = -0.5f;
    float moveMaxX = 17;
    std::string swinAnimName = "swim";
    std::string catcheAnimName = "fish_caught";
    engine::Ref<engine::Transform> tarTrans;
    float swimSpeed = 1;
    float escapeSpeed = 3;
    bool canCatch = false;
    bool canEscape = false;
    engine::Vector3 startPos;
    engine::Vector3 startScale;
    engine::Vector3 tarPos;
    engine::Vector3 moveDelta;
    engine::Vector3 localRotation;
    float minSqrDis = 0.1f;
    engine::Ref<engine::Component> skelAnim;
    EFishState curState = EFishState::Enter;
    engine::Tween tween;
    engine::Tween tweenScale;
    engine::Ref<engine::Transform> netbag;

    static constexpr float kNetSpeed = 10.f;
    static constexpr float kCaughtScale = 0.2f;

    void ChangeState(EFishState newState);
    void ResetPos();
    void OpenNetBag();
    void FishOut();

    void OnMouseUp(const engine::ColliderPointer& p) override;
    static void Reflect(engine::TypeBuilder<TwoFish>& t);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SwimAnim();
    void CaughtAnim();
    void RandomSpot();
    void Face();
    float ResetTweens();
    void SwimTo(float speed, std::function<void(TwoFish&)> then);
    void Send(const char* name, engine::Value data);
    float Checked(float v, const char* what);
    bool started_ = false;
};

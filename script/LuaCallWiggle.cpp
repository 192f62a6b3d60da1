/*
 * Plays the wiggle steps one after another on a node: Start begins step 0, and each completed
 * tween calls RunStep with the next index until the last step has been started.
 */
#include "script/LuaCallWiggle.h"

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace {

// onLastStep is shared, so the chain passes on one function object instead of copying it at every
// step. The node is looked up afresh each time, as it may have gone since the last step.
void RunStep(const engine::Ref<engine::Transform>& ref, size_t step,
             const std::shared_ptr<std::function<void()>>& onLastStep) {
    engine::Transform* t = ref.Get();
    if (!t) return;
    const auto& s = LuaCallWiggle::kSteps[step];
    engine::Tween tw = engine::TransformTweens::Rotate(t, engine::Vector3{0, 0, s.z}, s.seconds);
    constexpr size_t last = std::size(LuaCallWiggle::kSteps) - 1;
    if (step < last) {
        tw.OnComplete(engine::Delegate<>([ref, step, onLastStep] {
            // Killed with completion (DoTw.DoKillAll): the chain ends with the step it was on.
            if (engine::TweenManager::Get().KillInProgress()) return;
            RunStep(ref, step + 1, onLastStep);
        }));
    } else if (onLastStep && *onLastStep) {
        (*onLastStep)();
    }
}

}  // namespace

void LuaCallWiggle::Start(engine::Transform* trans, std::function<void()> onLastStep) {
    if (!trans) return;
    RunStep(engine::Ref<engine::Transform>(trans), 0, std::make_shared<std::function<void()>>(std::move(onLastStep)));
}

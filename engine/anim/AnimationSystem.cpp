/*
 * Drives the registered players once per frame: all Animation components first, then all
 * Animators. Both lists hold plain pointers, so a player must call Remove before it dies. Each
 * pass walks a copy made of Refs, because events may add, remove or destroy players meanwhile.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

AnimationSystem& AnimationSystem::Get() {
    // Never deleted, so a component destroyed late in shutdown can still call Remove.
    static AnimationSystem* instance = new AnimationSystem();
    return *instance;
}

void AnimationSystem::Install(World& world) {
    AnimationSystem& s = Get();
    // Removing first keeps a repeated Install from registering the system twice.
    world.RemoveSystem(&s);
    world.AddSystem(&s, AnimationSlot::ClipAnimation);
}

void AnimationSystem::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Animation) return;
    float dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
    // Players added during the pass start next frame; removed ones are skipped.
    anims_.assign(animations_.begin(), animations_.end());
    for (auto& a : anims_)
        if (Animation* p = a.Get()) p->Advance(p->useUnscaledTime ? udt : dt);
    anims_.clear();
    // Copied after the clips have run, so an Animator enabled by a clip's event is already
    // advanced in this pass.
    ctrls_.assign(animators_.begin(), animators_.end());
    for (auto& a : ctrls_)
        if (Animator* p = a.Get()) p->Advance(p->GetUpdateUnscaled() ? udt : dt);
    ctrls_.clear();
}

void AnimationSystem::Add(Animation* a) {
    if (std::find(animations_.begin(), animations_.end(), a) == animations_.end()) animations_.push_back(a);
}
void AnimationSystem::Remove(Animation* a) { std::erase(animations_, a); }
void AnimationSystem::Add(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}
void AnimationSystem::Remove(Animator* a) { std::erase(animators_, a); }

}  // namespace engine

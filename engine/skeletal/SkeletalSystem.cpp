/*
 * Keeps lists of registered sprite and image components and, once per Animation phase, advances
 * each one's instance by game or unscaled time. Sprites go first, then images. The pass walks a
 * copy of each list, so components may add or remove themselves while it runs.
 */
#include "engine/skeletal/SkeletalSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/skeletal/SkeletonImage.h"
#include "engine/skeletal/SkeletonSprite.h"

namespace engine::skeletal {

SkeletalSystem& SkeletalSystem::Get() {
    // Never destroyed, so it stays usable during program exit.
    static SkeletalSystem* instance = new SkeletalSystem();
    return *instance;
}

void SkeletalSystem::Install(World& world) {
    SkeletalSystem& s = Get();
    // Removing first keeps a repeated install from running the system twice per frame.
    world.RemoveSystem(&s);
    world.AddSystem(&s, AnimationSlot::Skeletal);
}

void SkeletalSystem::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Animation) return;
    float dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
    // Components enabled during the pass start next frame; disabled ones are skipped.
    spritePass_.assign(sprites_.begin(), sprites_.end());
    for (auto& r : spritePass_)
        if (SkeletonSprite* s = r.Get()) s->Instance().Advance(s->Instance().unscaledTime ? udt : dt);
    spritePass_.clear();
    imagePass_.assign(images_.begin(), images_.end());
    for (auto& r : imagePass_)
        if (SkeletonImage* s = r.Get()) s->Instance().Advance(s->Instance().unscaledTime ? udt : dt);
    imagePass_.clear();
}

void SkeletalSystem::Add(SkeletonSprite* s) {
    if (std::find(sprites_.begin(), sprites_.end(), s) == sprites_.end()) sprites_.push_back(s);
}
void SkeletalSystem::Remove(SkeletonSprite* s) { std::erase(sprites_, s); }
void SkeletalSystem::Add(SkeletonImage* s) {
    if (std::find(images_.begin(), images_.end(), s) == images_.end()) images_.push_back(s);
}
void SkeletalSystem::Remove(SkeletonImage* s) { std::erase(images_, s); }

}  // namespace engine::skeletal

#pragma once
// Advances every enabled Animation and Animator in the Animation phase of the frame, on game
// time (or unscaled time where a component asks for it), in the order they were enabled.
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace engine {

class Animation;
class Animator;

class AnimationSystem : public FrameSystem {
public:
    static AnimationSystem& Get();
    static void Install(World& world);
    void RunPhase(FramePhase phase) override;

    void Add(Animation* a);
    void Remove(Animation* a);
    void Add(Animator* a);
    void Remove(Animator* a);

private:
    AnimationSystem() = default;
    std::vector<Animation*> animations_;
    std::vector<Animator*> animators_;
    std::vector<Ref<Animation>> anims_;  // this pass's copies, kept to reuse their storage
    std::vector<Ref<Animator>> ctrls_;
};

}  // namespace engine

#pragma once
// Advances every enabled skeleton component in the Animation phase of the frame (after tweens and
// clip animation, as installed), on game time or unscaled time as each asks, in the order they
// were enabled: the state's time, the pose, the world transforms.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine::skeletal {

class SkeletonSprite;
class SkeletonImage;

class SkeletalSystem : public FrameSystem {
public:
    static SkeletalSystem& Get();
    // Joins `world`'s Animation phase after the systems already there (install it after the
    // clip animation).
    static void Install(World& world);
    void RunPhase(FramePhase phase) override;

    void Add(SkeletonSprite* s);
    void Remove(SkeletonSprite* s);
    void Add(SkeletonImage* s);
    void Remove(SkeletonImage* s);

private:
    SkeletalSystem() = default;
    std::vector<SkeletonSprite*> sprites_;
    std::vector<SkeletonImage*> images_;
    std::vector<Ref<SkeletonSprite>> spritePass_;
    std::vector<Ref<SkeletonImage>> imagePass_;
};

}  // namespace engine::skeletal

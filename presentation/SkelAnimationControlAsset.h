#pragma once
// A timeline clip that sets a skeletal animation when play enters it: the skeleton's node is
// activated; with `clearTrack` animation track `track` is emptied; `animationName` is set on
// `track` with `loop`; the state is advanced by 0 s and the bones go back to the setup pose.
// Nothing per frame and nothing at the clip's end. The skeleton is any component implementing
// engine::SkeletalControlTarget, on the node named by `skeletonAnimation` (a reference the
// player resolves like a track binding) or else on the track's bound node.
#include <string>

#include "engine/core/Ref.h"
#include "engine/timeline/ClipAsset.h"

namespace engine {
class Component;
class SkeletalControlTarget;
}  // namespace engine

class SkelAnimationControlBehaviour : public engine::ClipRuntime {
public:
    engine::Ref<engine::Component> skeletonAnimation;  // the component implementing the target
    std::string reference;                             // to resolve when none is set
    int track = 0;
    std::string animationName;
    bool loop = false;
    bool clearTrack = false;

    engine::SkeletalControlTarget* Target() const;
    void OnGraphStart(const engine::ClipContext& context) override;
    void OnPlay(const engine::ClipContext& context) override;
};

class SkelAnimationControlAsset : public engine::ClipAsset {
    SPROUT_OBJECT(SkelAnimationControlAsset, engine::ClipAsset)
public:
    std::string skeletonAnimation;
    int count = 0;  // informational
    int track = 0;
    std::string animationName;
    bool loop = false;
    bool clearTrack = false;

    std::unique_ptr<engine::ClipRuntime> CreateRuntime(const engine::ClipContext& context) const override;
    MemberRead ReadMember(std::string_view key, const nlohmann::json& value, engine::AssetResolver* assets,
                          std::string& error) override;
    static void Reflect(engine::TypeBuilder<SkelAnimationControlAsset>& t);
};

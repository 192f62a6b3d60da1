#pragma once
// The payload of an animation-track clip: a keyframed clip (given inline as "clip" in the
// animation clip format, or named by "clipName" among the clips of the bound node's Animation
// component), sampled at the clip's local time. With `loop` the local time wraps at the clip's
// length; otherwise it holds the last pose.
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/timeline/ClipAsset.h"
#include "engine/timeline/ClipRuntime.h"

namespace engine {

class AnimationClipAsset : public ClipAsset {
    SPROUT_OBJECT(AnimationClipAsset, ClipAsset)
public:
    std::string clipName;
    bool loop = false;
    std::shared_ptr<AnimationClip> inlineClip;

    std::unique_ptr<ClipRuntime> CreateRuntime(const ClipContext& context) const override;
    MemberRead ReadMember(std::string_view key, const nlohmann::json& value, AssetResolver* assets,
                          std::string& error) override;

    static void Reflect(TypeBuilder<AnimationClipAsset>& t);
};

// Its runtime part: the clip it samples, resolved when the graph is built.
class AnimationClipRuntime : public ClipRuntime {
public:
    AnimationClipRuntime(Ref<AnimationClip> clip, bool loop) : clip_(std::move(clip)), loop_(loop) {}
    AnimationClip* Clip() const { return clip_.Get(); }
    // The clip's own time at the clip's local time.
    double SampleTime(double local) const;

private:
    Ref<AnimationClip> clip_;
    bool loop_;
};

}  // namespace engine

/*
 * Resolves the keyframed clip behind a timeline clip and maps the timeline clip's local time to a
 * time inside it. ReadMember may fill the inline clip while loading, CreateRuntime then picks the
 * source, and the runtime it returns answers SampleTime from that choice.
 */
#include "engine/timeline/AnimationClipAsset.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

// An inline clip takes precedence over clipName. The search does not stop at a match, so the last
// of several clips with the same name is used. When none is found the runtime still exists with a
// null clip, and SampleTime returns 0.
std::unique_ptr<ClipRuntime> AnimationClipAsset::CreateRuntime(const ClipContext& context) const {
    Ref<AnimationClip> clip;
    if (inlineClip) {
        clip = Ref<AnimationClip>(inlineClip.get());
    } else if (!clipName.empty() && context.binding) {
        if (auto* anim = context.binding->GetComponent<Animation>())
            for (auto& c : anim->GetClips())
                if (c && c->GetName() == clipName) clip = c;
        if (!clip) Log::Warning("timeline: node '" + context.binding->GetName() + "' has no animation clip '" + clipName + "'");
    }
    return std::make_unique<AnimationClipRuntime>(clip, loop);
}

ClipAsset::MemberRead AnimationClipAsset::ReadMember(std::string_view key, const nlohmann::json& value,
                                                     AssetResolver* assets, std::string& error) {
    if (key != "clip") return MemberRead::NotMine;
    if (!value.is_object()) {
        error = "must be an animation clip object";
        return MemberRead::Failed;
    }
    std::string why;
    inlineClip = AnimationClip::FromJson(value.dump(), value.value("name", std::string("clip")), assets, &why);
    if (!inlineClip) {
        error = why;
        return MemberRead::Failed;
    }
    return MemberRead::Done;
}

void AnimationClipAsset::Reflect(TypeBuilder<AnimationClipAsset>& t) {
    t.Base<ClipAsset>()
        .Field("clipName", &AnimationClipAsset::clipName, "Clip of the bound node's Animation component")
        .Field("loop", &AnimationClipAsset::loop, "Wrap the clip's time at its length");
}

double AnimationClipRuntime::SampleTime(double local) const {
    AnimationClip* clip = clip_.Get();
    if (!clip) return 0;
    double len = clip->GetLength();
    if (len <= 0) return 0;
    // For a length of 2, local time 5 gives 1 when looping and 2 when holding; exactly 2 wraps to
    // 0.
    if (loop_) return std::fmod(std::max(0.0, local), len);
    return std::clamp(local, 0.0, len);
}

}  // namespace engine

/*
 * Starts a skeletal animation when play enters a timeline clip. The asset's settings are copied
 * into a behaviour by CreateRuntime; OnGraphStart then finds the component to drive, and OnPlay
 * activates its node and sets the animation. Without a component found in OnGraphStart, OnPlay
 * does nothing.
 */
#include "presentation/SkelAnimationControlAsset.h"

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/timeline/SkeletalControlTarget.h"
#include "engine/timeline/TimelinePlayer.h"

namespace {
// Returns the first component that implements the control interface, as a Component so that a Ref
// can hold it.
engine::Component* SkelTargetOn(engine::Node* n) {
    if (!n) return nullptr;
    for (auto& c : n->Components())
        if (dynamic_cast<engine::SkeletalControlTarget*>(c.get())) return c.get();
    return nullptr;
}
}  // namespace

// Cast anew on each use, so a component destroyed in the meantime gives null and not a stale
// interface pointer.
engine::SkeletalControlTarget* SkelAnimationControlBehaviour::Target() const {
    return dynamic_cast<engine::SkeletalControlTarget*>(skeletonAnimation.Get());
}

void SkelAnimationControlBehaviour::OnGraphStart(const engine::ClipContext& context) {
    if (skeletonAnimation) return;  // one set already stays
    // An empty reference, or a context without a player, means the track's bound node; otherwise
    // the player resolves the name.
    engine::Node* n = reference.empty() || !context.player ? context.binding : context.player->ResolveReference(reference);
    skeletonAnimation = engine::Ref<engine::Component>(SkelTargetOn(n));
}

void SkelAnimationControlBehaviour::OnPlay(const engine::ClipContext&) {
    engine::SkeletalControlTarget* target = Target();
    if (!target) return;
    if (engine::Node* n = target->SkeletalNode()) n->SetActive(true);
    if (!(target = Target())) return;  // activation ran scripts
    // Values set from code do not pass through ReadMember, so the index is checked here too. The
    // node has already been activated by then.
    if (track < 0) {
        engine::Log::Error("SkelAnimationControlAsset: animation track " + std::to_string(track) + " is not a track index");
        return;
    }
    // Must come before the new animation is set, or it would remove that one.
    if (clearTrack) target->ClearSkeletalTrack(track);
    target->SetSkeletalAnimation(track, animationName, loop);
    target->UpdateSkeletalState(0);
    target->SetBonesToSetupPose();
}

std::unique_ptr<engine::ClipRuntime> SkelAnimationControlAsset::CreateRuntime(const engine::ClipContext&) const {
    auto b = std::make_unique<SkelAnimationControlBehaviour>();
    // The asset's skeletonAnimation is a name, while the behaviour's member of that name is the
    // component, which stays empty until OnGraphStart.
    b->reference = skeletonAnimation;
    b->track = track;
    b->animationName = animationName;
    b->loop = loop;
    b->clearTrack = clearTrack;
    return b;
}

engine::ClipAsset::MemberRead SkelAnimationControlAsset::ReadMember(std::string_view key, const nlohmann::json& value,
                                                                    engine::AssetResolver*, std::string& error) {
    // Only track needs a range check; every other key is left to the caller.
    if (key != "track") return MemberRead::NotMine;
    // The type test comes first because reading a string as a number would throw. 0 and 1000 pass,
    // while 1001, -1 and 2.0 fail and leave track unchanged.
    if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > 1000) {
        error = "must be an animation track index from 0 to 1000";
        return MemberRead::Failed;
    }
    track = value.get<int>();
    return MemberRead::Done;
}

void SkelAnimationControlAsset::Reflect(engine::TypeBuilder<SkelAnimationControlAsset>& t) {
    t.Base<engine::ClipAsset>()
        .Field("skeletonAnimation", &SkelAnimationControlAsset::skeletonAnimation,
               "Node with the skeletal animation (\"\": the track's bound node)")
        .Field("count", &SkelAnimationControlAsset::count, "Informational")
        .Field("track", &SkelAnimationControlAsset::track, "Animation track index")
        .Field("animationName", &SkelAnimationControlAsset::animationName, "Animation to set")
        .Field("loop", &SkelAnimationControlAsset::loop, "Loop the animation")
        .Field("clearTrack", &SkelAnimationControlAsset::clearTrack, "Empty the track first");
}

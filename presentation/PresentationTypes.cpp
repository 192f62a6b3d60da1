/*
 * Fills the type registry with the presentation components, clip assets and enums, and ties
 * timeline track kinds to their clip assets. One registered type stands for the whole set, so a
 * repeated call returns at once.
 */
#include "presentation/PresentationTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/timeline/TimelineTrack.h"
#include "presentation/AnimationEvent.h"
#include "presentation/AnimationPlaySkel.h"
#include "presentation/AnimatorStateControlAsset.h"
#include "presentation/FadeModel.h"
#include "presentation/MessengerLevelController.h"
#include "presentation/MixSoundPlayableAsset.h"
#include "presentation/RandomShowSkelNode.h"
#include "presentation/SignalEmitterWithString.h"
#include "presentation/SignalReceiverWithString.h"
#include "presentation/SkelAlphaChanger.h"
#include "presentation/SkelAnimationControlAsset.h"
#include "presentation/SkelChangeSkin.h"
#include "presentation/SkelSlotSkin.h"

void RegisterPresentationTypes(engine::TypeRegistry& r) {
    // Whoever registers MessengerLevelController elsewhere first would make this skip everything
    // below, so that type must be registered only here.
    if (r.Find("MessengerLevelController")) return;
    // Checked by itself, because the enum may already be in the registry while the rest of the set
    // is not.
    if (!r.Find("AnimatorStateControlAsset.ParamType"))
        r.Enum("AnimatorStateControlAsset.ParamType", {{"Float", 0}, {"Int", 1}, {"Trigger", 2}, {"Bool", 3}});
    r.Register<MixSoundPlayableAsset>();
    r.Register<SkelAnimationControlAsset>();
    r.Register<AnimatorStateControlAsset>();
    r.Register<SignalEmitterWithString>();
    r.Register<SignalReceiverWithString>();
    r.Register<MessengerLevelController>();
    r.Register<AnimationEvent>();
    // The second name refers to the clip asset by its type name as a string, so renaming the class
    // means changing it here as well; the compiler will not notice a mismatch.
    engine::TimelineTrack::RegisterKind("MixSoundTrack", "MixSoundPlayableAsset");
    engine::TimelineTrack::RegisterKind("SkelAnimationControlTrack", "SkelAnimationControlAsset");
    engine::TimelineTrack::RegisterKind("AnimatorStateControlTrack", "AnimatorStateControlAsset");
    // Skeletal helpers and model fades.
    r.Register<SkelSlotSkin>();
    r.Register<SkelChangeSkin>();
    r.Register<SkelAlphaChanger>();
    r.Register<RandomShowSkelNode>();
    r.Register<AnimationPlaySkel>();
    r.Register<FadeModel>();
    r.Enum("FadeModel.RenderingMode", {{"Opaque", 0}, {"Cutout", 1}, {"Fade", 2}, {"Transparent", 3}});
}

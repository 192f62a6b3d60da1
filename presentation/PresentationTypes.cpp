#include "presentation/PresentationTypes.h"

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/timeline/TimelineTrack.h"
#include "presentation/AnimationEvent.h"
#include "presentation/AlphaChanger.h"
#include "presentation/AnimationPlaySkel.h"
#include "presentation/CameraAnimationControl.h"
#include "presentation/CameraControl.h"
#include "presentation/CustomCutScene.h"
#include "presentation/FadeModel.h"
#include "presentation/FitCamera.h"
#include "presentation/FitCanvas.h"
#include "presentation/FitScreen.h"
#include "presentation/LevelLoadFade.h"
#include "presentation/MakeAniUnscaleTime.h"
#include "presentation/Native2DLayerScaler.h"
#include "presentation/SceneCamera.h"
#include "presentation/AnimatorStateControlAsset.h"
#include "presentation/MessengerLevelController.h"
#include "presentation/MixSoundPlayableAsset.h"
#include "presentation/RandomShowSkelNode.h"
#include "presentation/SignalEmitterWithString.h"
#include "presentation/SignalReceiverWithString.h"
#include "presentation/SkelAlphaChanger.h"
#include "presentation/SkelAnimationControlAsset.h"
#include "presentation/SkelChangeSkin.h"
#include "presentation/SkelSlotSkin.h"

namespace {
// Transitions and screen fitting, and their entries on the script facade.
void RegisterTransitionTypes(engine::TypeRegistry& r) {
    r.Enum("ChangeObjType", {{"SkeletonAnimation", 0}, {"Image", 1}, {"SpriteRender", 2}});
    if (!r.Find("FadeModel.RenderingMode"))
        r.Enum("FadeModel.RenderingMode", {{"Opaque", 0}, {"Cutout", 1}, {"Fade", 2}, {"Transparent", 3}});
    r.Register<LevelLoadFade>();
    r.Register<CustomCutScene>();
    r.Register<FitScreen>();
    r.Register<FitCanvas>();
    r.Register<FitCamera>();
    r.Register<CameraControl>();
    if (!r.Find("FadeModel")) r.Register<FadeModel>();
    r.Register<AlphaChanger>();
    r.Register<MakeAniUnscaleTime>();
    r.Register<Native2DLayerScaler>();
    r.Register<SceneCamera>();
    r.Register<CameraAnimationControl>();
    // LuaCall is the script layer's facade; the fade and the real-time player live here.
    auto luaCall = r.Static("LuaCall");
    luaCall.StaticMethod("SceneCutLevelFade", [](engine::Delegate<> act, float time) {
        LevelLoadFade::FadeAndLoadLevel(std::move(act), engine::Color::Black(), time);
    });
    const engine::TypeInfo* facade = r.Find("LuaCall");
    if (!facade || !facade->FindStaticMethod("PlayAnimationUnscaleTime"))
        luaCall.StaticMethod("PlayAnimationUnscaleTime", [](engine::Transform* trans) {
            if (auto* p = trans ? trans->GetNode()->GetComponent<MakeAniUnscaleTime>() : nullptr) p->Play();
        });
}
}  // namespace

void RegisterPresentationTypes(engine::TypeRegistry& r) {
    if (r.Find("MessengerLevelController")) return;
    if (!r.Find("AnimatorStateControlAsset.ParamType"))
        r.Enum("AnimatorStateControlAsset.ParamType", {{"Float", 0}, {"Int", 1}, {"Trigger", 2}, {"Bool", 3}});
    r.Register<MixSoundPlayableAsset>();
    r.Register<SkelAnimationControlAsset>();
    r.Register<AnimatorStateControlAsset>();
    r.Register<SignalEmitterWithString>();
    r.Register<SignalReceiverWithString>();
    r.Register<MessengerLevelController>();
    r.Register<AnimationEvent>();
    RegisterTransitionTypes(r);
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

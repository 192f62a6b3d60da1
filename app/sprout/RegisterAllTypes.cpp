/*
 * Fills the one type registry with the types of the engine, the content and the app, then adds two
 * file kinds to the asset factory. The registry reference is fetched once and passed to each
 * layer's function in turn, so this list fixes the order of registration. A static flag makes
 * later calls return without doing anything.
 */
#include "app/sprout/App.h"
#include "boot/PlatformTypes.h"
#include "boot/RunEnv.h"
#include "boot/start/StartTypes.h"
#include "content/ContentTypes.h"
#include "drawing/DrawingTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetFactory.h"
#include "minigames/MinigameTypes.h"
#include "engine/assets/AssetTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/skeletal/SkeletalTypes.h"
#include "engine/tween/TweenTypes.h"
#include "presentation/PresentationTypes.h"
#include "engine/timeline/TimelineTypes.h"
#include "interaction/InteractionTypes.h"
#include "online/OnlineTypes.h"
#include "presentation/PresentationTypes.h"
#include "script/DoTw.h"
#include "script/ScriptTypes.h"
#include "services/ServiceTypes.h"

namespace sprout {
namespace {

// File kinds of layers that the asset layer does not know: clips and animator controllers.
void RegisterAssetKinds() {
    using namespace engine;
    AssetFactory::Register(".anim.json", [](const std::string& name, const std::string&, std::string bytes,
                                            AssetResolver* resolver, std::string& error) -> std::shared_ptr<Object> {
        // The error string goes on by address, so what FromJson writes there lands in the caller's
        // own string.
        return AnimationClip::FromJson(bytes, name, resolver, &error);
    });
    AssetFactory::Register(".controller.json", [](const std::string& name, const std::string&, std::string bytes,
                                                  AssetResolver* resolver, std::string& error) -> std::shared_ptr<Object> {
        return AnimatorController::FromJson(bytes, name, resolver, &error);
    });
}

}  // namespace

// One visible place where every layer registers its types, bottom up.
void RegisterAllTypes() {
    // Once per process: not every layer's registration may run twice (a static class would get
    // its members twice).
    static bool registered = false;
    if (registered) return;
    // Set before the work starts, so a call made from inside a layer's registration would return
    // at once instead of starting the list again.
    registered = true;
    auto& r = engine::TypeRegistry::Get();
    engine::RegisterCoreTypes(r);
    engine::RegisterPhysicsTypes(r);
    engine::RegisterAudioTypes(r);
    engine::RegisterAssetTypes(r);
    // A second function of this name lives in the global namespace and is called further down with
    // a leading ::. Both calls need their qualifier to say which one is meant.
    engine::RegisterPlatformTypes(r);
    engine::RegisterInputTypes(r);
    engine::RegisterRenderTypes(r);
    engine::RegisterUiTypes(r);
    engine::RegisterAnimTypes(r);
    engine::RegisterTweenTypes(r);
    engine::skeletal::RegisterSkeletalTypes(r);
    engine::RegisterTimelineTypes(r);
    RegisterBootTypes(r);
    ::RegisterPlatformTypes(r);  // the shell's platform configuration
    RegisterContentTypes(r);
    RegisterServiceTypes(r);
    RegisterScriptTypes(r);
    DoTw::Register(r);
    RegisterOnlineTypes(r);
    RegisterInteractionTypes(r);
    RegisterDrawingTypes(r);
    RegisterPresentationTypes(r);
    RegisterMinigameTypes(r);
    RegisterStartTypes(r);
    RegisterAppTypes(r);
    // Comes after the last type registration, so the types of every layer above are in the
    // registry when it runs.
    DocumentTypes();
    RegisterAssetKinds();
}

}  // namespace sprout

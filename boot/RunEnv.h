#pragma once
// The run environment: the process-wide facts every layer reads. All state is static; the
// component on the persistent run environment node (with the children "MainCamera" and
// "BgCam") fills in the cameras and runs the delayed calls.
//
// The shared Lua environment is created on the first GetLuaEnv() and lives until the process
// ends. Cameras are held as components found by the registered type name "Camera".
#include <string>
#include <vector>

#include "boot/ResSourceType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Delegate.h"

namespace engine {
class LuaEnv;
class Transform;
class TypeRegistry;
template <class T>
class TypeBuilder;
}  // namespace engine

class RunEnv : public engine::Component {
    SPROUT_OBJECT(RunEnv, engine::Component)
public:
    // The one shared Lua environment, created on the first call, never disposed.
    static engine::LuaEnv& GetLuaEnv();
    static bool HasLuaEnv();

    // The environment in which the most recently created script component ran (nullptr before).
    static engine::LuaEnv* ScriptEnv();
    static void SetScriptEnv(engine::LuaEnv* env);

    static RunEnv* Instance();

    static const std::string& UpdateUrl();
    static void SetUpdateUrl(std::string url);
    static ResSourceType AssetSource();
    static void SetAssetSource(ResSourceType source);
    static bool NeedUpdate();
    static void SetNeedUpdate(bool need);
    // "IOS", "Android" or "PC"; computed on the first read.
    static const std::string& PlatformName();

    static engine::Ref<engine::Component> MainCamera();
    static void SetMainCamera(engine::Ref<engine::Component> camera);
    static engine::Ref<engine::Component> BgCamera();
    static void SetBgCamera(engine::Ref<engine::Component> camera);
    static engine::Ref<engine::Component> SceneCamera();
    static void SetSceneCamera(engine::Ref<engine::Component> camera);
    // Rectangle (placement handle) of the main UI canvas.
    static engine::Ref<engine::Transform> CanvasRect();
    static void SetCanvasRect(engine::Ref<engine::Transform> rect);

    // The camera rule of the mechanics: `field` when it is set, else SceneCamera, else the
    // engine's main camera; the result is stored in `field`.
    static engine::Component* ResolveCamera(engine::Ref<engine::Component>& field);

    // Runs act once after `time` seconds of scaled game time, on the run environment component
    // (dropped when its node goes). Without a run environment component: an error line.
    static void DelayCall(float time, engine::Delegate<> act);

    // Tests only: drops the shared environment and every static fact, as at process start.
    static void ResetForTests();

    static void Reflect(engine::TypeBuilder<RunEnv>& t);

protected:
    void OnCreate() override;
    void OnTick() override;
    void OnDestroy() override;

private:
    struct Delayed {
        double due;
        long long frame;  // the frame it was asked in
        engine::Delegate<> act;
    };
    std::vector<Delayed> delayed_;
    std::vector<Delayed> running_;
};

// Registers RunEnv, ResSourceType and the boot layer's other script-facing types.
void RegisterBootTypes(engine::TypeRegistry& registry);

/*
 * Keeps the shell's process-wide state (Lua environments, update settings, cameras, canvas) in one
 * State object behind static accessors, and runs delayed calls on a scene component. OnCreate
 * makes that component the current instance, fills the two camera fields from its child nodes and
 * marks its node persistent. DelayCall queues work on the instance, so it needs one to exist, and
 * OnTick later runs what has come due. OnDestroy empties the queues and gives up the instance
 * slot.
 */
#include "boot/RunEnv.h"

#include <cmath>
#include <exception>
#include <memory>
#include <string_view>

#include "boot/Util.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/lua/LuaEnv.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

// The engine's main camera: the first active node tagged "MainCamera" with a camera.
// engine/render's own main-camera lookup replaces this when it lands.
engine::Component* EngineMainCamera() {
    engine::Component* found = nullptr;
    std::vector<const engine::Node*> stack;
    engine::World::Get().Scenes().ForEachRoot([&](engine::Node* root) {
        // ForEachRoot goes on to the remaining roots after a hit, so they are skipped here.
        if (found) return;
        stack.assign(1, root);
        while (!stack.empty() && !found) {
            const engine::Node* n = stack.back();
            stack.pop_back();
            // Skipping an inactive node also skips its children, which can't be active in the
            // hierarchy either.
            if (!n->GetActiveInHierarchy()) continue;
            if (n->CompareTag("MainCamera"))
                if (engine::Component* c = n->GetComponent("Camera"); c && c->GetEnabled()) found = c;
            const auto& kids = n->Children();
            // Pushed in reverse so the first child is popped first: children A, B go on as B, A,
            // and A's whole subtree is searched before B.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->get());
        }
    });
    return found;
}

// Looks at direct children only and stops at the first with the name. A missing child is logged as
// an error, a child without a camera as a warning at most; both give null.
engine::Component* CameraOfChild(engine::Node* node, std::string_view childName) {
    for (const auto& child : node->Children())
        if (child->GetName() == childName) {
            engine::Component* camera = child->GetComponent("Camera");
            // Until a camera type is registered no node can carry one.
            if (!camera && engine::TypeRegistry::Get().Find("Camera"))
                engine::Log::Warning("RunEnv: the child '" + std::string(childName) + "' has no camera");
            return camera;
        }
    engine::Log::Error("RunEnv: the run environment node '" + node->GetName() + "' has no child '" +
                       std::string(childName) + "'");
    return nullptr;
}

struct State {
    engine::LuaEnv* luaEnv = nullptr;  // never deleted outside tests
    engine::LuaEnv* scriptEnv = nullptr;
    engine::Ref<RunEnv> instance;
    std::string updateUrl;
    ResSourceType assetSource = ResSourceType::LocalAssets;
    bool needUpdate = true;
    std::string platformName;
    // A separate flag, so that an empty platform name also counts as read.
    bool platformRead = false;
    engine::Ref<engine::Component> mainCamera;
    engine::Ref<engine::Component> bgCamera;
    engine::Ref<engine::Component> sceneCamera;
    engine::Ref<engine::Transform> canvasRect;
};

State& S() {
    static State* state = new State();  // outlives every static destructor that might ask
    return *state;
}

}  // namespace

engine::LuaEnv& RunEnv::GetLuaEnv() {
    State& s = S();
    // Created on first request; HasLuaEnv lets callers check for it without creating it.
    if (!s.luaEnv) s.luaEnv = new engine::LuaEnv();
    return *s.luaEnv;
}

bool RunEnv::HasLuaEnv() { return S().luaEnv != nullptr; }

engine::LuaEnv* RunEnv::ScriptEnv() { return S().scriptEnv; }
void RunEnv::SetScriptEnv(engine::LuaEnv* env) { S().scriptEnv = env; }

RunEnv* RunEnv::Instance() { return S().instance.Get(); }

const std::string& RunEnv::UpdateUrl() { return S().updateUrl; }
void RunEnv::SetUpdateUrl(std::string url) { S().updateUrl = std::move(url); }
ResSourceType RunEnv::AssetSource() { return S().assetSource; }
void RunEnv::SetAssetSource(ResSourceType source) { S().assetSource = source; }
bool RunEnv::NeedUpdate() { return S().needUpdate; }
void RunEnv::SetNeedUpdate(bool need) { S().needUpdate = need; }

const std::string& RunEnv::PlatformName() {
    State& s = S();
    if (!s.platformRead) {
        s.platformName = Util::GetPlatformStr();
        s.platformRead = true;
    }
    return s.platformName;
}

engine::Ref<engine::Component> RunEnv::MainCamera() { return S().mainCamera; }
void RunEnv::SetMainCamera(engine::Ref<engine::Component> camera) { S().mainCamera = std::move(camera); }
engine::Ref<engine::Component> RunEnv::BgCamera() { return S().bgCamera; }
void RunEnv::SetBgCamera(engine::Ref<engine::Component> camera) { S().bgCamera = std::move(camera); }
engine::Ref<engine::Component> RunEnv::SceneCamera() { return S().sceneCamera; }
void RunEnv::SetSceneCamera(engine::Ref<engine::Component> camera) { S().sceneCamera = std::move(camera); }
engine::Ref<engine::Transform> RunEnv::CanvasRect() { return S().canvasRect; }
void RunEnv::SetCanvasRect(engine::Ref<engine::Transform> rect) { S().canvasRect = std::move(rect); }

// Fills an empty field in place: the scene camera comes first, then a search of the scenes. If
// neither gives a camera the field stays empty and the next call searches again.
engine::Component* RunEnv::ResolveCamera(engine::Ref<engine::Component>& field) {
    if (field) return field.Get();
    if (engine::Component* scene = S().sceneCamera.Get()) field = scene;
    else field = EngineMainCamera();
    return field.Get();
}

void RunEnv::DelayCall(float time, engine::Delegate<> act) {
    if (!act) return;
    // An infinite delay would leave an entry that never comes due, so it is refused along with
    // NaN.
    if (!std::isfinite(time)) {
        engine::Log::Error("RunEnv.DelayCall: the delay is not a number");
        return;
    }
    RunEnv* env = Instance();
    if (!env) {
        engine::Log::Error("RunEnv.DelayCall: there is no run environment to run the call");
        return;
    }
    // A call made during a frame runs at the earliest in the next one.
    env->delayed_.push_back({engine::Time::time() + std::max(0.0f, time), engine::Time::frameCount(), std::move(act)});
}

void RunEnv::OnCreate() {
    State& s = S();
    // A RunEnv created later takes over the slot, and DelayCall then queues on that one.
    s.instance = this;
    engine::Node* node = GetNode();
    s.mainCamera = CameraOfChild(node, "MainCamera");
    s.bgCamera = CameraOfChild(node, "BgCam");
    engine::World::Get().Scenes().MarkPersistent(node);
}

void RunEnv::OnTick() {
    if (delayed_.empty()) return;
    const double now = engine::Time::time();
    const long long frame = engine::Time::frameCount();
    // Due calls leave the list before any runs, so a call may add or schedule others.
    size_t keep = 0;
    for (size_t i = 0; i < delayed_.size(); ++i) {
        // At time 6 in frame 4, a call due at 5 and queued in frame 3 runs now. One due at 6 but
        // queued in frame 4 waits for the next frame, so a zero delay never runs in the frame that
        // asked for it.
        if (delayed_[i].due <= now && delayed_[i].frame < frame) running_.push_back(std::move(delayed_[i]));
        else delayed_[keep++] = std::move(delayed_[i]);
    }
    delayed_.resize(keep);
    // A call may destroy this component; the reference lets the loop notice that.
    engine::Ref<RunEnv> self(this);
    for (size_t i = 0; i < running_.size(); ++i) {
        // Caught per call, so one that throws a standard exception doesn't keep the others from
        // running.
        try {
            running_[i].act();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("RunEnv.DelayCall: ") + e.what());
        }
        // Leaves before running_ is touched again, since it belongs to the destroyed component.
        if (!self) return;
    }
    running_.clear();
}

void RunEnv::OnDestroy() {
    delayed_.clear();
    running_.clear();
    // Only the current instance clears the slot; an older RunEnv destroyed after its replacement
    // was created must not unregister the new one.
    if (S().instance.Get() == this) S().instance.Reset();
}

void RunEnv::ResetForTests() {
    State& s = S();
    // Only the environment made by GetLuaEnv is owned here. The one given to SetScriptEnv is
    // merely forgotten, and its owner must delete it.
    delete s.luaEnv;
    s = State{};
}

void RunEnv::Reflect(engine::TypeBuilder<RunEnv>& t) {
    t.Base<engine::Component>()
        .StaticProperty("Instance", [] { return RunEnv::Instance(); })
        .StaticProperty("UpdateUrl", [] { return RunEnv::UpdateUrl(); }, [](std::string v) { RunEnv::SetUpdateUrl(std::move(v)); })
        .StaticProperty("AssetSource", [] { return RunEnv::AssetSource(); }, [](ResSourceType v) { RunEnv::SetAssetSource(v); })
        .StaticProperty("NeedUpdate", [] { return RunEnv::NeedUpdate(); }, [](bool v) { RunEnv::SetNeedUpdate(v); })
        .StaticProperty("PlatformName", [] { return RunEnv::PlatformName(); })
        .StaticProperty("MainCamera", [] { return RunEnv::MainCamera(); },
                        [](engine::Ref<engine::Component> c) { RunEnv::SetMainCamera(std::move(c)); })
        .StaticProperty("BgCamera", [] { return RunEnv::BgCamera(); },
                        [](engine::Ref<engine::Component> c) { RunEnv::SetBgCamera(std::move(c)); })
        .StaticProperty("SceneCamera", [] { return RunEnv::SceneCamera(); },
                        [](engine::Ref<engine::Component> c) { RunEnv::SetSceneCamera(std::move(c)); })
        .StaticProperty("CanvasRect", [] { return RunEnv::CanvasRect(); },
                        [](engine::Ref<engine::Transform> r) { RunEnv::SetCanvasRect(std::move(r)); })
        .StaticMethod("DelayCall", [](float time, engine::Delegate<> act) { RunEnv::DelayCall(time, std::move(act)); });
}

void RegisterBootTypes(engine::TypeRegistry& registry) {
    // These numbers repeat the values of ResSourceType and must change together with them, or
    // scripts would read the wrong source.
    registry.Enum("ResSourceType", {{"LocalAssets", 0}, {"LocalStreaming", 1}, {"UpdateStreaming", 2}});
    registry.Register<RunEnv>("RunEnv");
}

/*
 * Runs a game from an assets folder: Start brings up logging, storage, scripting, presentation and
 * the world's systems and opens the first scene, Run repeats Frame until something asks it to
 * stop, and Stop takes everything down. Scene changes asked for by scripts are only noted in a
 * shared request and carried out between frames, through the same OpenScene that serves the launch
 * and live reload. Much of the state is global to the engine, so the order of steps in Start and
 * Stop matters. Run turns failed or missing replay shots and a failed screenshot into a non-zero
 * status.
 */
#include "app/sprout/App.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include <lua.hpp>

#include "app/sprout/LiveReload.h"
#include "app/sprout/ReplayShots.h"
#include "engine/input/InputReplay.h"
#include "engine/input/Input.h"
#include "engine/lua/LuaEnv.h"
#include "engine/lua/LuaValueTypeMembers.h"
#include "engine/reflect/ReferenceWriter.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/ErrorOverlay.h"
#include "content/AssetManager.h"
#include "engine/assets/SceneAsset.h"
#include "services/EventMgr.h"

#include "boot/RunEnv.h"
#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetFolder.h"
#include "engine/async/MainThread.h"
#include "engine/async/MainThreadSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/ColliderPointerRouter.h"
#include "engine/physics/PhysicsInstall.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/skeletal/SkeletalTypes.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/timeline/TimelineTypes.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Presentation.h"

namespace sprout {
namespace {
// A signal handler may do very little, so it only sets this flag, and the loop in Run sees it
// before the next frame.
volatile std::sig_atomic_t g_interrupted = 0;
void OnSignal(int) { g_interrupted = 1; }

// "level1:12": the Lua function now calling into the engine on the main thread, or "".
std::string AppScriptPosition(lua_State* L, std::thread::id mainThread) {
    // A Lua state must not be used by two threads at once, so log lines from other threads get no
    // position.
    if (!L || std::this_thread::get_id() != mainThread) return "";
    lua_Debug ar;
    // Level 0 is the running function, often the C function a script has just called. The walk
    // goes outwards, at most 8 levels, to the first Lua function with a known line.
    for (int level = 0; level < 8 && lua_getstack(L, level, &ar); ++level) {
        if (!lua_getinfo(L, "Sl", &ar)) break;
        if (ar.currentline > 0 && ar.what && std::string_view(ar.what) != "C")
            return std::string(ar.short_src) + ":" + std::to_string(ar.currentline);
    }
    return "";
}
}  // namespace

std::string ReferenceText() {
    using engine::LuaValueType;
    // The writer reads the type registry, so it has to be filled first.
    RegisterAllTypes();
    std::vector<engine::ReferenceWriter::ValueType> values;
    // Keeps the addresses of the tables, not copies, for the writer to read at the end.
    auto add = [&](const char* name, LuaValueType type, const char* members) {
        values.push_back({name, members, &engine::LuaValueTypeMembers::Statics(type), &engine::LuaValueTypeMembers::Methods(type)});
    };
    add("Vector2", LuaValueType::Vector2, "Fields `x`, `y`; properties `magnitude`, `sqrMagnitude`, `normalized`. Made with `Vector2(x, y)`.");
    add("Vector3", LuaValueType::Vector3, "Fields `x`, `y`, `z`; properties `magnitude`, `sqrMagnitude`, `normalized`. Made with `Vector3(x, y, z)`.");
    add("Vector4", LuaValueType::Vector4, "Fields `x`, `y`, `z`, `w`; property `magnitude`. Made with `Vector4(x, y, z, w)`.");
    add("Quaternion", LuaValueType::Quaternion, "Fields `x`, `y`, `z`, `w`; property `eulerAngles` (degrees). Made with `Quaternion.Euler(x, y, z)`.");
    add("Color", LuaValueType::Color, "Fields `r`, `g`, `b`, `a` (0..1). `Color(r, g, b)` has alpha 1.");
    add("Rect", LuaValueType::Rect, "Fields `x`, `y`, `width`, `height`; properties `xMin`, `yMin`, `xMax`, `yMax`, `center`, `size`.");
    return engine::ReferenceWriter::Write(engine::TypeRegistry::Get(), "scripts/update-reference", values);
}

void App::SetUpLog() {
    using namespace engine;
    LogLevel level = LogLevel::Info;
    ParseLogLevel(options_.logLevel, level);
    Log::SetMinimumLevel(level);
    Log::SetFoldRepeats(true);
    // The second test keeps a repeated call from adding another sink.
    if (!options_.logFile.empty() && !fileLog_) {
        fileLog_ = std::make_shared<FileSink>(options_.logFile);
        if (fileLog_->IsOpen()) Log::AddSink(fileLog_);
        else {
            // Dropped so that Stop does not try to remove a sink that was never added.
            fileLog_.reset();
            Log::Warning("sprout: cannot open the log file " + options_.logFile);
        }
    }
}

// A rate given on the command line wins, then a positive one set by the content, then the option's
// default. Run asks again each frame, so a script can change the rate while the game runs.
double App::FrameRate() const {
    if (options_.fpsGiven) return options_.fps;
    int content = engine::Time::targetFrameRate();
    return content > 0 ? content : options_.fps;
}

// True tells Run to leave its loop. That happens only when Escape went down and no listener exists
// to take the event.
bool App::HandleBackKey() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return false;
    EventMgr* bus = EventMgr::Peek();
    std::string key = "EvtBack";
    if (bus) {
        auto& table = bus->EvtKeyMap();
        // The map can rename the event. The listeners are then looked up under the new name, and
        // the same name is sent.
        if (auto it = table.find(key); it != table.end() && !it->second.empty()) key = it->second;
        const EventMgr::List* listeners = bus->ListenersOf(key);
        if (listeners && !listeners->empty()) {
            bus->Send(key);
            return false;
        }
    }
    engine::Log::Info("sprout: Escape and nothing handles \"EvtBack\"; stopping");
    return true;
}

App::App(Options options) : options_(std::move(options)) {}

// Also covers a Start that failed part of the way; after a full Run it repeats Stop, which allows
// that.
App::~App() { Stop(); }

bool App::Start() {
    using namespace engine;
    std::error_code ec;
    // Comes first because the key-value store is given a file inside this folder. A failure is
    // only a warning; a missing assets folder ends the start.
    std::filesystem::create_directories(options_.dataDir, ec);
    if (ec) Log::Warning("sprout: cannot create the data folder '" + options_.dataDir + "': " + ec.message());
    if (!std::filesystem::is_directory(options_.assetsDir)) {
        Log::Error("sprout: the assets folder '" + options_.assetsDir + "' does not exist");
        return false;
    }
    SetUpLog();
    Application::SetPersistentDataPath(options_.dataDir);
    Application::SetAssetsPath(options_.assetsDir);
    KeyValueStore::SetDefault(options_.dataDir + "/prefs.db");
    RegisterAllTypes();
    lua_State* luaState = RunEnv::GetLuaEnv().State();  // exists before any scene comes to life
    // Holds the raw Lua state and the id of this thread, so Start must run on the main thread and
    // Stop must clear the provider before the world goes.
    Log::SetPositionProvider([luaState, main = std::this_thread::get_id()] { return AppScriptPosition(luaState, main); });
    MainThread::BindToCurrentThread();
    MainThreadSystem::Install(World::Get());
    if (!options_.headless && !engine::Platform::DisplayAvailable()) {
        Log::Info("sprout: no display; running headless");
        // Written back into the options because the presentation, overlay, sound, clock and frame
        // pacing all read it later.
        options_.headless = true;
    }
    PresentationOptions po;
    po.headless = options_.headless;
    po.width = options_.width;
    po.height = options_.height;
    po.title = options_.title;
    po.inputReplay = options_.input;
    po.render = options_.render;
    std::string presentError;
    if (!Presentation::Start(po, &presentError)) {
        return false;  // the presentation wrote why
    }
    if (InputReplay* replay = Presentation::Replay(); replay && !Log::Enabled(LogLevel::Info)) {
        for (const auto& e : replay->Entries())
            if (e.kind == InputReplay::Kind::Wait) {
                Log::Warning("sprout: the input replay waits for log lines (line " + std::to_string(e.line) + ": \"" + e.text +
                             "\"), which --log-level " + options_.logLevel + " leaves out; it may never go on");
                break;
            }
    }
    // 1 forces the overlay on, a negative value shows it only when there is a window, and other
    // values leave it off.
    if (options_.errorOverlay == 1 || (options_.errorOverlay < 0 && !options_.headless))
        if (RenderSystem* render = Presentation::Render()) ErrorOverlay::Install(*render);
    InstallPhysics(World::Get());
    // Pointer events over colliders look through the main camera.
    ColliderPointerRouter::Get().SetRaySource([](const Vector2& screen, Vector3& origin, Vector3& direction) {
        Camera* cam = Camera::Main();
        // Without a main camera there is no ray to give, as while no scene is open.
        if (!cam) return false;
        Ray ray = cam->ScreenPointToRay(Vector3(screen));
        origin = ray.origin;
        direction = ray.direction;
        return true;
    });
    // The animation phase's order is fixed by the slots the systems install into.
    TweenManager::Install(World::Get());
    InstallAnimation(World::Get());
    skeletal::InstallSkeletal(World::Get());
    InstallTimeline(World::Get());
    AudioBackendKind audio = options_.headless ? AudioBackendKind::Silent : AudioBackendKind::Auto;
    // A backend named on the command line wins, even in a headless run, which is otherwise silent.
    if (options_.audioGiven) audio = options_.audio;
    AudioSystem::Install(World::Get(), audio);
    if (options_.audioGiven) Log::Info(std::string("sprout: sound on the ") + AudioSystem::Get().Backend().Name() + " backend");
    // A headless run advances by a fixed step, 0.02 s at 50 frames per second, instead of
    // following real time.
    if (options_.headless) World::Get().SetClock(std::make_unique<VirtualClock>(1.0 / options_.fps));
    else World::Get().SetClock(std::make_unique<RealClock>());
    // The replay counts from the first frame of this clock, not of the one the world began with.
    if (InputReplay* replay = Presentation::Replay()) replay->Start();
    assets_ = std::make_unique<AssetFolder>(options_.assetsDir);
    shots_ = std::make_unique<ReplayShots>(options_.shotsDir, options_.goldenDir, options_.tolerance);

    if (!OpenScene(options_.scene, "")) return false;
    // Made after the first scene is open because it takes scenePath_, which OpenScene sets.
    // OpenScene therefore has to cope with watch_ being null.
    if (options_.watch)
        watch_ = std::make_unique<LiveReload>(*assets_, scenePath_, [this] { ReloadScene(); });
    // Set last: Stop resets the world and checkpoints the store only after a complete start.
    started_ = true;
    return true;
}

namespace {
// Asset references of a scene from a bundle name assets of that bundle.
class AppBundleScene : public engine::AssetResolver {
public:
    explicit AppBundleScene(std::string bundle) : bundle_(std::move(bundle)) {}
    engine::Object* ResolveAsset(std::string_view bundle, std::string_view asset, std::string& error) override {
        // A reference that names no bundle is looked up in the scene's own one; a named bundle is
        // passed on unchanged.
        return AssetManager::Instance()->ResolveAsset(bundle.empty() ? std::string_view(bundle_) : bundle, asset, error);
    }

private:
    std::string bundle_;
};

// There is room for one request: when scripts ask twice before the switch, the later one replaces
// the earlier.
struct AppSceneRequest {
    bool pending = false;
    std::string path, bundle;
};
AppSceneRequest& PendingScene() {
    static AppSceneRequest request;
    return request;
}
}  // namespace

// Only takes note. The scene is replaced after the world's frame has ended, so the script that
// asks is not pulled away while it is still running.
void App::RequestScene(std::string path, std::string bundle) {
    auto& r = PendingScene();
    r.pending = true;
    r.path = std::move(path);
    r.bundle = std::move(bundle);
}

void App::SwitchSceneIfRequested() {
    auto& r = PendingScene();
    if (!r.pending) return;
    // Cleared before the attempt, so a scene that cannot be opened is reported once and not tried
    // again each frame.
    r.pending = false;
    std::string bundle = r.bundle;
    // A name without a bundle is first looked for beside the current scene.
    if (bundle.empty() && !sceneBundle_.empty()) {
        std::string error;
        AppBundleScene beside(sceneBundle_);
        // A trial lookup whose error is dropped. A missing asset and one that is not a scene both
        // fail the cast, and the name is then taken from the assets folder.
        if (dynamic_cast<engine::SceneAsset*>(beside.ResolveAsset("", r.path, error))) bundle = sceneBundle_;
    }
    if (!OpenScene(r.path, bundle)) engine::Log::Error("Scenes.Load: cannot open '" + r.path + "'" + (bundle.empty() ? "" : " of bundle '" + bundle + "'"));
}

// Nothing of the current scene is touched until the new one has been read and built, so on failure
// the old one goes on running.
bool App::OpenScene(const std::string& path, const std::string& bundle) {
    using namespace engine;
    std::string error;
    std::optional<std::string> text;
    std::unique_ptr<AppBundleScene> inBundle;
    if (bundle.empty()) {
        text = assets_->ReadFile(path, &error);
    } else {
        inBundle = std::make_unique<AppBundleScene>(bundle);
        if (auto* asset = dynamic_cast<SceneAsset*>(inBundle->ResolveAsset("", path, error))) text = asset->GetText();
        else if (error.empty()) error = "'" + path + "' is not a scene";
    }
    if (!text) {
        Log::Error("sprout: cannot open the scene: " + error);
        return false;
    }
    // References inside the scene are resolved where the scene came from, its bundle or the assets
    // folder. inBundle is declared before the loader and so outlives it.
    SceneLoader loader(inBundle ? static_cast<AssetResolver*>(inBundle.get()) : assets_.get());
    auto scene = loader.LoadScene(*text, path);
    if (!scene) return false;
    // Remembered only after a successful load, so ReloadScene goes back to the last scene that
    // opened.
    scenePath_ = path;
    sceneBundle_ = bundle;
    // A scene from a bundle is not a file in the assets folder, so the watcher gets no path for
    // it.
    if (watch_) watch_->SetScenePath(bundle.empty() ? path : "");
    World::Get().Scenes().Add(std::move(scene), LoadMode::Single);
    return true;
}

bool App::ReloadScene() {
    // Everything goes, the nodes that survive scene loads too: the scene starts as at launch.
    engine::World::Get().Scenes().Clear();
    return OpenScene(scenePath_, sceneBundle_);
}

void RegisterAppTypes(engine::TypeRegistry& r) {
    // Makes a second registration harmless.
    if (r.Find("Scenes")) return;
    r.Static("Scenes")
        .TypeDoc("Switching scenes. A scene file replaces the current one after the frame, as the first scene of "
                 "the run was opened; nodes marked to survive scene loads stay.")
        .StaticMethod("Load", [](std::string path, std::string bundle) { App::RequestScene(std::move(path), std::move(bundle)); },
                      engine::Optional{1})
        .Doc("Opens the scene file `path`: from `bundle` when given; else beside the current scene (its bundle), "
             "else from the assets folder.")
        .Params({"path", "bundle"});
}

// shots_ is gone after Stop, and the answer is then 0, so ask before stopping.
int App::ShotFailures() const { return shots_ ? shots_->Failures() : 0; }

void App::Frame() {
    engine::World::Get().Frame();
    // The replay's shots of this frame, of the picture it has just drawn.
    if (engine::InputReplay* replay = engine::Presentation::Replay(); replay && shots_)
        for (const std::string& name : replay->TakeDueShots()) shots_->Take(name);
    // Follows the shots, which belong to the picture of the old scene.
    SwitchSceneIfRequested();
    if (watch_) watch_->Poll();
}

// Can be called at any stage and more than once; each step copes with a part that was never
// started or is already gone.
void App::Stop() {
    // Goes first because it refers to the assets folder and calls back into this object.
    watch_.reset();
    shots_.reset();
    engine::ErrorOverlay::Uninstall();
    if (engine::Presentation::IsStarted()) engine::Presentation::Stop();
    // Folded repeats are written out while the log file is still attached.
    engine::Log::FlushRepeats();
    // The provider points into the Lua state, so it is removed before the world is reset.
    engine::Log::SetPositionProvider(nullptr);
    if (fileLog_) {
        engine::Log::RemoveSink(fileLog_);
        fileLog_.reset();
    }
    if (!started_) return;
    started_ = false;
    engine::World::Reset();
    engine::KeyValueStore::Default().Checkpoint();  // a clean exit leaves the stored data in one file
    assets_.reset();
}

int App::Run() {
    using namespace engine;
    if (!Start()) return 1;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    auto& world = World::Get();
    long long frames = 0;
    auto next = std::chrono::steady_clock::now();
    while (!world.QuitRequested() && !g_interrupted) {
        // A negative limit means none; 0 stops before the first frame.
        if (options_.frames >= 0 && frames >= options_.frames) break;
        Frame();
        ++frames;
        if (HandleBackKey()) break;
        if (!options_.headless) {
            // Each deadline is counted from the previous one, so small oversleeps do not add up:
            // at 60 frames per second it moves by 16666 microseconds. The lower bound of 1 avoids
            // a division by zero. A headless run skips all this and goes as fast as it can.
            next += std::chrono::microseconds(static_cast<long long>(1000000 / std::max(1.0, FrameRate())));
            auto now = std::chrono::steady_clock::now();
            if (next > now) std::this_thread::sleep_until(next);
            else next = now;
        }
    }
    // The checks from here on read the replay, the shots and the last picture, so they must come
    // before Stop.
    int status = 0;
    // With golden pictures to match, a shot the run stopped before is a failure, not a pass.
    if (InputReplay* replay = Presentation::Replay(); replay && !options_.goldenDir.empty()) {
        for (const std::string& name : replay->PendingShots()) {
            Log::Error("replay: shot " + name + " was not taken: the run stopped first" +
                       (replay->Waiting() ? " (the replay was still at a wait line)" : ""));
            status = 1;
        }
    }
    if (ShotFailures() > 0) {
        Log::Error("sprout: " + std::to_string(ShotFailures()) + " replay shot(s) failed");
        status = 1;
    }
    if (!options_.screenshot.empty()) {
        // The render layer writes the line either way; a failure fails the run.
        if (!Presentation::Screenshot(options_.screenshot)) status = 1;
    }
    // Logged before Stop, which detaches the log file.
    Log::Info("sprout: stopped after " + std::to_string(frames) + " frames");
    Stop();
    return status;
}

}  // namespace sprout

#include "app/sprout/App.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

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
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/timeline/TimelineTypes.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Presentation.h"

namespace sprout {
namespace {
volatile std::sig_atomic_t g_interrupted = 0;
void OnSignal(int) { g_interrupted = 1; }
}  // namespace

App::App(Options options) : options_(std::move(options)) {}

App::~App() { Stop(); }

bool App::Start() {
    using namespace engine;
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    if (ec) Log::Warning("sprout: cannot create the data folder '" + options_.dataDir + "': " + ec.message());
    if (!std::filesystem::is_directory(options_.assetsDir)) {
        Log::Error("sprout: the assets folder '" + options_.assetsDir + "' does not exist");
        return false;
    }
    Application::SetPersistentDataPath(options_.dataDir);
    Application::SetAssetsPath(options_.assetsDir);
    KeyValueStore::SetDefault(options_.dataDir + "/prefs.db");
    RegisterAllTypes();
    RunEnv::GetLuaEnv();  // the shared Lua environment exists before any scene comes to life
    MainThread::BindToCurrentThread();
    MainThreadSystem::Install(World::Get());
    if (!options_.headless && !engine::Platform::DisplayAvailable()) {
        Log::Info("sprout: no display; running headless");
        options_.headless = true;
    }
    PresentationOptions po;
    po.headless = options_.headless;
    po.width = options_.width;
    po.height = options_.height;
    po.title = options_.title;
    po.inputReplay = options_.input;
    std::string presentError;
    if (!Presentation::Start(po, &presentError)) {
        Log::Error("sprout: " + presentError);
        return false;
    }
    InstallPhysics(World::Get());
    // Pointer events over colliders look through the main camera.
    ColliderPointerRouter::Get().SetRaySource([](const Vector2& screen, Vector3& origin, Vector3& direction) {
        Camera* cam = Camera::Main();
        if (!cam) return false;
        Ray ray = cam->ScreenPointToRay(Vector3(screen));
        origin = ray.origin;
        direction = ray.direction;
        return true;
    });
    // The animation phase's order is fixed by the slots the systems install into.
    TweenManager::Install(World::Get());
    InstallAnimation(World::Get());
    InstallTimeline(World::Get());
    AudioSystem::Install(World::Get(), options_.headless ? AudioBackendKind::Silent : AudioBackendKind::Auto);
    if (options_.headless) World::Get().SetClock(std::make_unique<VirtualClock>(1.0 / options_.fps));
    else World::Get().SetClock(std::make_unique<RealClock>());
    assets_ = std::make_unique<AssetFolder>(options_.assetsDir);

    std::string error;
    auto text = assets_->ReadFile(options_.scene, &error);
    if (!text) {
        Log::Error("sprout: cannot open the scene: " + error);
        return false;
    }
    SceneLoader loader(assets_.get());
    auto scene = loader.LoadScene(*text, options_.scene);
    if (!scene) return false;
    World::Get().Scenes().Add(std::move(scene), LoadMode::Single);
    started_ = true;
    return true;
}

void App::Frame() { engine::World::Get().Frame(); }

void App::Stop() {
    if (engine::Presentation::IsStarted()) engine::Presentation::Stop();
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
        if (options_.frames >= 0 && frames >= options_.frames) break;
        Frame();
        ++frames;
        if (!options_.headless) {
            int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : static_cast<int>(options_.fps);
            next += std::chrono::microseconds(1000000 / std::max(1, fps));
            auto now = std::chrono::steady_clock::now();
            if (next > now) std::this_thread::sleep_until(next);
            else next = now;
        }
    }
    if (!options_.screenshot.empty()) {
        if (Presentation::Screenshot(options_.screenshot)) Log::Info("sprout: screenshot written to " + options_.screenshot);
        else Log::Error("sprout: cannot write the screenshot " + options_.screenshot);
    }
    Log::Info("sprout: stopped after " + std::to_string(frames) + " frames");
    Stop();
    return 0;
}

}  // namespace sprout

// The demo as a player runs it, headless at 1280x720:
// - the busiest scene: the whole map is played from the joined level replays, each frame timed
//   and counted to the scene it showed; the scene with the slowest median frame is set against
//   the presentation benchmark's frame (2,000 sprites + 200 UI images) rendered in this run;
// - start to "hall: ready" from a data folder the first run has already updated (wall time, with
//   game time on the wall clock as in a window, frames unpaced).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include "PresentationWorkload.h"
#include "app/sprout/App.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputReplay.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Presentation.h"

namespace {
using Ms = std::chrono::duration<double, std::milli>;
using Steady = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// What the log says the demo shows: "hall", or the label of the level last opened.
struct DemoWatch {
    std::mutex mutex;
    std::string scene = "boot";
    bool hallReady = false;
    void Line(std::string_view line) {
        std::lock_guard lock(mutex);
        if (line == "main: hall opened") scene = "hall";
        else if (line == "hall: ready") hallReady = true;
        else if (line.rfind("main: ", 0) == 0 && line.size() > 13 && line.substr(line.size() - 7) == " opened")
            scene = std::string(line.substr(6, line.size() - 13));
    }
    std::string Scene() {
        std::lock_guard lock(mutex);
        return scene;
    }
    bool TakeHallReady() {
        std::lock_guard lock(mutex);
        bool r = hallReady;
        hallReady = false;
        return r;
    }
};

sprout::Options DemoOptions(const std::string& data) {
    sprout::Options o;
    o.assetsDir = SPROUT_BENCH_DEMO_ASSETS;
    o.dataDir = data;
    o.headless = true;
    o.logLevel = "info";
    return o;
}
}  // namespace

int main() {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("sprout-bench-demo-" + std::to_string(getpid()));
    fs::remove_all(root);
    std::string data = (root / "data").string();
    // The demo's own lines would drown the report: they go to the watch only.
    engine::Log::ClearSinks();
    DemoWatch watch;
    int sub = engine::Log::Subscribe([&](engine::LogLevel, std::string_view line) { watch.Line(line); });

    // 1. The whole map, every frame timed (its first start downloads the set into `data`).
    std::map<std::string, std::vector<double>> frames;
    {
        sprout::Options o = DemoOptions(data);
        o.input = SPROUT_BENCH_MAP_REPLAY;
        sprout::App app(o);
        if (!app.Start()) {
            std::fprintf(stderr, "bench_demo: the demo does not start (assets %s)\n", SPROUT_BENCH_DEMO_ASSETS);
            return 1;
        }
        int after = 0;
        std::string last;
        int inScene = 0;
        for (int f = 0; f < 20000 && !engine::World::Get().QuitRequested(); ++f) {
            std::string scene = watch.Scene();
            if (scene != last) inScene = 0;
            last = scene;
            auto t0 = Steady::now();
            app.Frame();
            double ms = Ms(Steady::now() - t0).count();
            // The first frames of a scene load it; the steady frames are the subject.
            if (++inScene > 30 && watch.Scene() == scene) frames[scene].push_back(ms);
            engine::InputReplay* replay = engine::Presentation::Replay();
            if (replay && replay->Finished() && ++after > 180) break;
        }
        app.Stop();
    }
    std::string busiest;
    double busiestMs = 0;
    std::printf("demo frames headless %dx%d, median per scene:\n", sprout_bench::kWidth, sprout_bench::kHeight);
    for (auto& [scene, times] : frames) {
        double m = Median(times);
        std::printf("  %-16s %7.3f ms (%zu frames)\n", scene.c_str(), m, times.size());
        if (m > busiestMs) busiestMs = m, busiest = scene;
    }

    // 2. Start to "hall: ready" from the updated data folder, the best of five starts.
    std::vector<double> starts;
    for (int i = 0; i < 5; ++i) {
        watch.TakeHallReady();
        auto t0 = Steady::now();
        sprout::App app(DemoOptions(data));
        bool ok = app.Start();
        // Game time runs on the wall clock, as in a window: what waits for time waits for real.
        if (ok) engine::World::Get().SetClock(std::make_unique<engine::RealClock>());
        bool ready = false;
        for (int f = 0; ok && f < 1200 && !ready; ++f) {
            app.Frame();
            ready = watch.TakeHallReady();
        }
        double ms = Ms(Steady::now() - t0).count();
        app.Stop();
        if (ready) starts.push_back(ms);
    }

    // 3. The presentation benchmark's frame, in this run.
    engine::World::Get().SetClock(std::make_unique<engine::VirtualClock>(1.0 / 60));
    engine::PresentationOptions po;
    po.headless = true;
    po.width = sprout_bench::kWidth;
    po.height = sprout_bench::kHeight;
    po.readPlatformEvents = false;
    engine::Presentation::Start(po);
    sprout_bench::PresentationWorkload workload;
    workload.Build();
    engine::World::Get().Frame();
    engine::RenderSystem* rs = engine::Presentation::Render();
    std::vector<double> base;
    for (int i = 0; i < 60; ++i) {
        auto t0 = Steady::now();
        rs->RenderFrame(false);
        base.push_back(Ms(Steady::now() - t0).count());
    }
    double baseMs = Median(base);
    engine::Presentation::Stop();
    engine::World::Reset();
    engine::Log::Unsubscribe(sub);
    fs::remove_all(root);

    std::printf("presentation frame (2000 sprites + 200 UI images): %.3f ms\n", baseMs);
    if (busiest.empty() || baseMs <= 0) {
        std::printf("bench_demo: no demo frames were measured\n");
        return 1;
    }
    std::printf("demo_busiest_scene_frame ratio: %.2f (target <= 1.0)  [%s: %.3f ms against %.3f ms]\n", busiestMs / baseMs,
                busiest.c_str(), busiestMs, baseMs);
    if (starts.empty()) {
        std::printf("demo_start_to_hall_ready: the hall did not get ready\n");
        return 1;
    }
    double best = *std::min_element(starts.begin(), starts.end());
    std::printf("demo_start_to_hall_ready: %.3f s (target <= 1 s; best of %zu, median %.3f s)%s\n", best / 1000, starts.size(),
                Median(starts) / 1000, best <= 1000 ? "" : "  OVER");
    return 0;
}

// 1,000 FwLuaRun components whose "update" runs every frame (LuaUpdateTime 0), against a plain
// Lua loop calling the same 1,000 update functions. Both are whole frames of the same world:
// 1,000 nodes, each with an FwLuaRun and an empty native component. In the subject the FwLuaRun
// components tick; in the baseline they are disabled, the native components tick instead and
// one more runs the Lua loop. The ratio is what the script component adds to the calls.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boot/RunEnv.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/Clock.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/lua/LuaEnv.h"
#include "engine/lua/LuaTable.h"
#include "engine/reflect/TypeRegistry.h"
#include "script/FwLuaRun.h"
#include "script/ScriptTypes.h"

namespace {

using namespace engine;

constexpr int kComponents = 1000;

const char* kScript = R"(
local n = 0
function update() n = n + 1 end
)";

// An empty ticking component.
class Plain : public Component {
protected:
    void OnTick() override {}
};

// Runs the plain Lua loop once per frame tick.
class LoopDriver : public Component {
public:
    std::shared_ptr<ScriptFunction> loop;

protected:
    void OnTick() override { loop->Call({}); }
};

void Register() {
    static bool done = [] {
        auto& r = TypeRegistry::Get();
        RegisterCoreTypes(r);
        RegisterAssetTypes(r);
        RegisterBootTypes(r);
        RegisterScriptTypes(r);
        return true;
    }();
    (void)done;
}

// A fresh world on the virtual clock with the 1,000 nodes; torn down (with the shared
// environment) at scope exit.
struct BenchWorld {
    explicit BenchWorld(bool scriptsTick) {
        Register();
        World::Reset();
        RunEnv::ResetForTests();
        World::Get().SetClock(std::make_unique<VirtualClock>(1.0 / 60.0));
        World::Get().Scenes().CreateScene("Bench", LoadMode::Single);
        LuaEnv& env = RunEnv::GetLuaEnv();
        env.DoString("fns = {}", "bench");
        for (int i = 0; i < kComponents; ++i) {
            auto node = Node::CreateDetached("Item" + std::to_string(i));
            auto* run = node->AddComponent<FwLuaRun>();
            run->luaScripts.push_back(&script);
            run->SetLuaUpdateTime(0);
            node->AddComponent<Plain>()->SetEnabled(!scriptsTick);
            Node::Attach(std::move(node), nullptr);
            env.Set("t", Value(std::shared_ptr<ScriptTable>(std::static_pointer_cast<ScriptTable>(run->GetTable()))));
            env.DoString("fns[#fns + 1] = t.update", "bench");
            run->SetEnabled(scriptsTick);
        }
        env.DoString("t = nil function runAll() local f = fns for i = 1, #f do f[i]() end end", "bench");
        if (!scriptsTick) Node::Create("Driver")->AddComponent<LoopDriver>()->loop = env.Get("runAll").AsFunction();
        World::Get().Frame();  // first runs
    }
    ~BenchWorld() {
        World::Reset();
        RunEnv::ResetForTests();
    }
    TextAsset script{"update", kScript};
};

void BM_FwLuaRunFrame(benchmark::State& state) {
    BenchWorld bench(true);
    auto& world = World::Get();
    for (auto _ : state) world.Frame();
    state.SetItemsProcessed(state.iterations() * kComponents);
}

void BM_PlainLuaLoopFrame(benchmark::State& state) {
    BenchWorld bench(false);
    auto& world = World::Get();
    for (auto _ : state) world.Frame();
    state.SetItemsProcessed(state.iterations() * kComponents);
}

BENCHMARK(BM_PlainLuaLoopFrame)->MinTime(0.2);
BENCHMARK(BM_FwLuaRunFrame)->MinTime(0.2);

class TimeCapture : public benchmark::ConsoleReporter {
public:
    // Best time over the repetitions: other load on the machine only ever makes a run slower.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            double t = r.GetAdjustedCPUTime();
            auto [it, added] = times.emplace(r.run_name.function_name, t);
            if (!added && t < it->second) it->second = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=7";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    bool custom = false;
    for (int i = 1; i < argc; ++i) custom |= std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    if (!custom) {
        args.insert(args.begin() + 1, repetitions);
        args.insert(args.begin() + 2, interleave);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    TimeCapture capture;
    benchmark::RunSpecifiedBenchmarks(&capture);
    constexpr double kTarget = 1.5;
    double subject = capture.times["BM_FwLuaRunFrame"], baseline = capture.times["BM_PlainLuaLoopFrame"];
    int code = 0;
    if (baseline > 0) {
        double ratio = subject / baseline;
        std::printf("fwluarun_update ratio: %.2f (target <= %.1f)%s\n", ratio, kTarget, ratio <= kTarget ? "" : "  OVER");
        code = ratio <= kTarget ? 0 : 1;
    }
    benchmark::Shutdown();
    return code;
}

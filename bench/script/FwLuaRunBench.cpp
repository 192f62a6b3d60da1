// 1,000 FwLuaRun components whose "update" runs every frame (LuaUpdateTime 0), against a plain
// Lua loop calling the same 1,000 update functions. Both are whole frames of the same world:
// 1,000 nodes, each with an FwLuaRun and an empty native component. In the subject the FwLuaRun
// components tick; in the baseline they are disabled, the native components tick instead and
// one more runs the Lua loop. The ratio is what the script component adds to the calls.
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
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

}  // namespace

int main(int argc, char** argv) {
    return sprout_bench::RunAndReport(argc, argv, {{"fwluarun_update", "BM_FwLuaRunFrame", "BM_PlainLuaLoopFrame", 1.5}});
}

// EventMgr.Send to 100 Lua handlers, against a plain Lua loop that calls the same 100 functions
// with the same arguments (the target and a fresh { data = payload } table). Also sent from
// Lua, so both sides start with one call into Lua. Prints the C++ allocations per send.
#include <cstdio>

#include "AllocCounter.h"
#include "BenchRatio.h"
#include "boot/RunEnv.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/lua/LuaEnv.h"
#include "engine/reflect/TypeRegistry.h"
#include "services/EventMgr.h"
#include "services/ServiceTypes.h"

namespace {

using engine::Value;

// Has to match the literal 100 in the script below, which sizes the handler table and the baseline
// loop.
constexpr int kHandlers = 100;

// Builds both sides from one script: the baseline loop calls the very functions and targets that
// are also registered with the bus, so the handler work is the same and only the dispatch differs.
struct Setup {
    Setup() {
        auto& r = engine::TypeRegistry::Get();
        engine::RegisterCoreTypes(r);
        RegisterBootTypes(r);
        RegisterServiceTypes(r);
        engine::LuaEnv& env = RunEnv::GetLuaEnv();
        env.RefreshTypes();
        // The handlers add to a shared sum, so each call does a little real work. The baseline
        // makes a new table per handler call, and fromLua looks up the bus once and then keeps it
        // in a local.
        env.DoString(R"(
            EventMsg = { Bench = "Bench" }
            local sum = 0
            handlers, targets = {}, {}
            for i = 1, 100 do
                handlers[i] = function(self, e) sum = sum + e.data end
                targets[i] = {}
            end
            function baseline(payload)
                for i = 1, 100 do handlers[i](targets[i], { data = payload }) end
            end
            local bus
            function fromLua(payload)
                bus = bus or EventMgr.Instance
                bus:Send("Bench", payload)
            end
            function total() return sum end
        )", "bench");
        bus = EventMgr::Instance();
        auto handlers = env.Get("handlers").AsTable();
        auto targets = env.Get("targets").AsTable();
        // Lua tables start at 1, so the loop runs from 1 to 100 and pairs handler i with target i,
        // as the baseline does.
        for (int i = 1; i <= kHandlers; ++i)
            bus->Reg("Bench", EventHandlerDelegate2Lua::FromScript(handlers->GetIndex(i).AsFunction()),
                     targets->GetIndex(i));
        baseline = env.Get("baseline").AsFunction();
        fromLua = env.Get("fromLua").AsFunction();
    }
    EventMgr* bus = nullptr;
    std::shared_ptr<engine::ScriptFunction> baseline, fromLua;
};

// Built on first use and then shared; a second Setup would register another 100 handlers under the
// same event and double the work of a send.
Setup& S() {
    static Setup s;
    return s;
}

void BM_Baseline_LuaLoop(benchmark::State& state) {
    const Value args[] = {Value(1)};
    for (auto _ : state) S().baseline->Call(args);
    // Counts handler calls, not sends: one iteration adds 100 items.
    state.SetItemsProcessed(state.iterations() * kHandlers);
}

void BM_Send_FromCpp(benchmark::State& state) {
    const Value payload(1);
    for (auto _ : state) S().bus->Send("Bench", payload);
    state.SetItemsProcessed(state.iterations() * kHandlers);
}

void BM_Send_FromLua(benchmark::State& state) {
    const Value args[] = {Value(1)};
    for (auto _ : state) S().fromLua->Call(args);
    state.SetItemsProcessed(state.iterations() * kHandlers);
}

BENCHMARK(BM_Baseline_LuaLoop)->MinTime(0.2);
BENCHMARK(BM_Send_FromCpp)->MinTime(0.2);
BENCHMARK(BM_Send_FromLua)->MinTime(0.2);

// C++ allocations per send in steady state, sent from C++ and from Lua.
void ReportAllocations() {
    const Value payload(1);
    const Value args[] = {payload};
    constexpr int kSends = 10000;
    // Warms both paths first, so one-time allocations such as growing buffers or the first bus
    // lookup stay out of the count.
    for (int i = 0; i < 100; ++i) {
        S().bus->Send("Bench", payload);
        S().fromLua->Call(args);
    }
    size_t before = sprout_bench::AllocationCount();
    // The counter covers the whole program, so nothing but the sends may run between the two
    // readings.
    for (int i = 0; i < kSends; ++i) S().bus->Send("Bench", payload);
    size_t fromCpp = sprout_bench::AllocationCount() - before;
    before = sprout_bench::AllocationCount();
    for (int i = 0; i < kSends; ++i) S().fromLua->Call(args);
    size_t fromLua = sprout_bench::AllocationCount() - before;
    // Totals are divided by the number of sends: 5,000 allocations over 10,000 sends print as
    // 0.500.
    std::printf("C++ allocations per Send to %d Lua handlers: %.3f from C++, %.3f from Lua\n", kHandlers,
                static_cast<double>(fromCpp) / kSends, static_cast<double>(fromLua) / kSends);
}

}  // namespace

int main(int argc, char** argv) {
    // Runs before the benchmarks and triggers the shared setup, so building the script and
    // registering handlers is not timed.
    ReportAllocations();
    return sprout_bench::RunAndReport(argc, argv,
                                      {{"send_100_lua_handlers", "BM_Send_FromCpp", "BM_Baseline_LuaLoop", 1.5},
                                       {"send_from_lua_100_handlers", "BM_Send_FromLua", "BM_Baseline_LuaLoop", 1.5}});
}

// 10,000 live timers ticking once per frame on the timer service (a whole world frame), against
// a plain loop over 10,000 packed records doing the same due check, rescheduling and call.
// Prints ns per timer and the C++ allocations per tick. The tasks are separate objects that
// scripts hold, so the service reads one cache line per task where the baseline reads 24 bytes:
// the ratio guards against regressions rather than aiming at 1.
#include <cstdio>
#include <vector>

#include "AllocCounter.h"
#include "BenchRatio.h"
#include "boot/RunEnv.h"
#include "engine/core/Clock.h"
#include "engine/lua/LuaEnv.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "services/ServiceTypes.h"
#include "services/Timer.h"

namespace {

constexpr int kTimers = 10000;
constexpr double kFrame = 1.0 / 60.0;

// Intervals from 0.5 s to 5 s, so about 1 % of the timers run in any frame.
float IntervalOf(int i) { return 0.5f + static_cast<float>(i % 451) * 0.01f; }

long long g_runs = 0;

struct Setup {
    Setup() {
        auto& r = engine::TypeRegistry::Get();
        engine::RegisterCoreTypes(r);
        RegisterServiceTypes(r);
        engine::World::Get().SetClock(std::make_unique<engine::VirtualClock>(kFrame));
        RunEnv::GetLuaEnv().DoString("EventMsg = { EvtOnPause = 'EvtOnPause', EvtOnResume = 'EvtOnResume' }", "bench");
        timer = Timer::Instance();
        ActionEx count([](engine::Value) { ++g_runs; });
        for (int i = 0; i < kTimers; ++i) timer->AddTimerTask(IntervalOf(i), count, engine::Value(), -1);
    }
    Timer* timer = nullptr;
};

Setup& S() {
    static Setup s;
    return s;
}

struct PlainTimer {
    double due;
    float interval;
    int times;
    void (*callBack)(long long&);
};

void BM_Baseline_PlainLoop(benchmark::State& state) {
    std::vector<PlainTimer> timers;
    for (int i = 0; i < kTimers; ++i) timers.push_back({IntervalOf(i), IntervalOf(i), -1, [](long long& n) { ++n; }});
    double now = 0;
    for (auto _ : state) {
        now += kFrame;
        for (size_t i = timers.size(); i-- > 0;) {
            PlainTimer& t = timers[i];
            if (!(t.due < now)) continue;
            t.due += t.interval;
            if (t.times > 0) --t.times;
            t.callBack(g_runs);
        }
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_timer"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTimers,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TimerService(benchmark::State& state) {
    S();
    for (auto _ : state) engine::World::Get().Frame();
    state.counters["ns_per_timer"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTimers,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Baseline_PlainLoop)->MinTime(0.2);
BENCHMARK(BM_TimerService)->MinTime(0.2);

void ReportAllocations() {
    S();
    for (int i = 0; i < 600; ++i) engine::World::Get().Frame();  // steady state: 10 s of frames
    constexpr int kFrames = 600;
    size_t before = sprout_bench::AllocationCount();
    for (int i = 0; i < kFrames; ++i) engine::World::Get().Frame();
    size_t after = sprout_bench::AllocationCount();
    std::printf("C++ allocations per frame with %d timers: %.3f\n", kTimers,
                static_cast<double>(after - before) / kFrames);
}

}  // namespace

int main(int argc, char** argv) {
    ReportAllocations();
    return sprout_bench::RunAndReport(argc, argv, {{"timer_tick_10000", "BM_TimerService", "BM_Baseline_PlainLoop", 4.0}});
}

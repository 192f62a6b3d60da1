// Advancing 10,000 and 64,000 float tweens per frame against a plain loop that advances the same
// eased values in arrays, and the time to start 64,000 tweens.
//
//   build/bench/bench_tween
//
// Both sides run every value on an endless loop of 1 to 2 s with the library's default ease and
// write it to the same kind of destination, a float in an array.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "BenchRatio.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

constexpr float kDt = 1.f / 60.f;

// The owner of the tweened floats.
class Values : public Object {
public:
    explicit Values(size_t n) : v(n, 0.f) {}
    std::vector<float> v;
};

float DurationOf(size_t i) { return 1.f + static_cast<float>(i % 1000) / 1000.f; }

uint32_t g_frame = 1;

void ClearTweens() {
    TweenManager& m = TweenManager::Get();
    m.KillAll();
    m.Update(0, 0, g_frame++);
}

void StartTweens(Values& values) {
    for (size_t i = 0; i < values.v.size(); ++i)
        Tweens::To(&values, &values.v[i], 100.f, DurationOf(i)).SetLoops(-1);
}

void AdvanceTweens(benchmark::State& state, size_t n) {
    ClearTweens();
    Values values(n);
    TweenManager::Get().Reserve(n);
    StartTweens(values);
    TweenManager::Get().Update(kDt, kDt, g_frame++);  // the first update starts them
    for (auto _ : state) {
        TweenManager::Get().Update(kDt, kDt, g_frame++);
        benchmark::DoNotOptimize(values.v.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
    ClearTweens();
}

// The same work without a library: elapsed time, end of loop, eased value, written to the array.
void AdvancePlain(benchmark::State& state, size_t n) {
    std::vector<float> elapsed(n, 0.f), duration(n), from(n, 0.f), to(n, 100.f), value(n, 0.f);
    for (size_t i = 0; i < n; ++i) duration[i] = DurationOf(i);
    for (auto _ : state) {
        for (size_t i = 0; i < n; ++i) {
            float e = elapsed[i] + kDt;
            if (e >= duration[i]) e -= duration[i];
            elapsed[i] = e;
            value[i] = from[i] + (to[i] - from[i]) * EvaluateEase(kDefaultEase, e / duration[i]);
        }
        benchmark::DoNotOptimize(value.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void Start64k(benchmark::State& state) {
    constexpr size_t n = 64000;
    ClearTweens();
    Values values(n);
    TweenManager::Get().Reserve(n);
    for (auto _ : state) {
        StartTweens(values);
        state.PauseTiming();
        ClearTweens();
        state.ResumeTiming();
    }
}

long AllocationsPerFrame(size_t n, int frames) {
    ClearTweens();
    Values values(n);
    StartTweens(values);
    for (int i = 0; i < 120; ++i) TweenManager::Get().Update(kDt, kDt, g_frame++);
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < frames; ++i) TweenManager::Get().Update(kDt, kDt, g_frame++);
    g_counting = false;
    ClearTweens();
    return g_allocations.load() / frames;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("tween_10k", [](benchmark::State& s) { AdvanceTweens(s, 10000); });
    benchmark::RegisterBenchmark("plain_10k", [](benchmark::State& s) { AdvancePlain(s, 10000); });
    benchmark::RegisterBenchmark("tween_64k", [](benchmark::State& s) { AdvanceTweens(s, 64000); });
    benchmark::RegisterBenchmark("plain_64k", [](benchmark::State& s) { AdvancePlain(s, 64000); });
    benchmark::RegisterBenchmark("start_64k", Start64k)->Unit(benchmark::kMillisecond);
    int rc = sprout_bench::RunAndReport(argc, argv,
                                        {{"tween_10k", "tween_10k", "plain_10k", 3.0},
                                         {"tween_64k", "tween_64k", "plain_64k", 3.0}});
    std::printf("tween_64k allocations per frame: %ld\n", AllocationsPerFrame(64000, 60));
    return rc;
}

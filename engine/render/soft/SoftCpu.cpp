/*
 * Picks the vector form for the rasteriser's routines: a processor probe, run once, is lowered by
 * an environment cap, also read once, and by a limit that may change between calls.
 */
#include "engine/render/soft/SoftCpu.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace engine::soft {
namespace soft_cpu {

SoftSimd Probe() {
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512f"))
        return SoftSimd::Avx512;
    if (__builtin_cpu_supports("avx2")) return SoftSimd::Avx2;
    // SSE2 is part of x86-64 itself, so it needs no test.
    return SoftSimd::Sse2;
#elif defined(__SSE2__)
    return SoftSimd::Sse2;
#else
    return SoftSimd::Scalar;
#endif
}

SoftSimd FromEnvironment() {
    const char* env = std::getenv("SPROUT_SOFT_SIMD");
    // An unset, empty or unknown value caps nothing, since Level() takes the minimum.
    if (!env || !*env) return SoftSimd::Avx512;
    // Kept in the order of SoftSimd's values, as the index is cast to it.
    const char* names[] = {"scalar", "sse2", "avx2", "avx512"};
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(env, names[i]) == 0) return static_cast<SoftSimd>(i);
    return SoftSimd::Avx512;
}

std::atomic<int> g_limit{static_cast<int>(SoftSimd::Avx512)};

}  // namespace soft_cpu

SoftSimd SoftCpu::Detected() {
    static const SoftSimd detected = soft_cpu::Probe();
    return detected;
}

SoftSimd SoftCpu::Level() {
    static const int fromEnv = static_cast<int>(std::min(Detected(), soft_cpu::FromEnvironment()));
    // The limit can lower the form but not raise it: AVX2 with sse2 in the environment gives
    // min(2, 1) = 1, and a limit of 3 leaves it at 1.
    return static_cast<SoftSimd>(std::min(fromEnv, soft_cpu::g_limit.load(std::memory_order_relaxed)));
}

void SoftCpu::SetLimit(SoftSimd limit) { soft_cpu::g_limit.store(static_cast<int>(limit), std::memory_order_relaxed); }

const char* SoftCpu::Name(SoftSimd simd) {
    switch (simd) {
        case SoftSimd::Scalar: return "scalar";
        case SoftSimd::Sse2: return "SSE2";
        case SoftSimd::Avx2: return "AVX2";
        case SoftSimd::Avx512: return "AVX-512";
    }
    return "scalar";
}

}  // namespace engine::soft

/*
 * Draws bounded random numbers from one generator shared by its callers.
 */
#include "minigames/MiniRandom.h"

#include <random>

namespace {
std::mt19937& MiniRandomEngine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}
}  // namespace

float MiniRandom::Range(float lo, float hi) {
    if (!(hi > lo)) return lo;
    float u = std::uniform_real_distribution<float>(0.f, 1.f)(MiniRandomEngine());
    float v = lo + (hi - lo) * u;
    // Float rounding can lift the sum to hi, which the half-open range excludes, so lo is returned
    // instead.
    return v < hi ? v : lo;
}

int MiniRandom::RangeInt(int lo, int hi) {
    if (hi < lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(MiniRandomEngine());
}

void MiniRandom::Seed(uint32_t seed) { MiniRandomEngine().seed(seed); }

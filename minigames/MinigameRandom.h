#pragma once
// The seeded random source of the catching, shower and racing games, so a replay sees the same
// drops, splashes and lanes every time.
#include <cstdint>
#include <random>

class MinigameRandom {
public:
    static void Seed(uint32_t seed) { Engine().seed(seed); }
    // Uniform whole number in [lo, hi] (lo when hi < lo).
    static int Range(int lo, int hi) {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi)(Engine());
    }
    // Uniform in [0, 1).
    static float Value01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Engine()); }

private:
    static std::mt19937& Engine() {
        static std::mt19937 rng(0x5EED);
        return rng;
    }
};

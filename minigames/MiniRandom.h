#pragma once
// The random source of the road, bubble and fish behaviours: uniform draws on one generator,
// seeded from the device at start; tests seed it to replay a game.
#include <cstdint>

class MiniRandom {
public:
    // Uniform in [lo, hi) (lo when the range is empty or reversed).
    static float Range(float lo, float hi);
    // Uniform integer in [lo, hi] (lo when hi < lo).
    static int RangeInt(int lo, int hi);
    static void Seed(uint32_t seed);
};

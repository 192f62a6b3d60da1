#pragma once
// The random source of shakes. Seedable, so a test (or a replay) sees the same shake every time.
#include <cstdint>

namespace engine {

class TweenRandom {
public:
    explicit TweenRandom(uint64_t seed = 0x5EED5EEDull) { Seed(seed); }
    void Seed(uint64_t seed) { state_ = seed; }
    uint64_t NextBits();
    // Uniform in [0, 1).
    float Next01() { return static_cast<float>(NextBits() >> 40) * (1.0f / 16777216.0f); }

private:
    uint64_t state_;
};

}  // namespace engine

#pragma once
// The offsets of a rotation shake: a row of Euler-angle offsets that swing to alternating sides
// of the start, each with some random shortening, optionally fading to nothing, and ending at
// the start again. The tween runs through them at even intervals.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class TweenRandom;

class RotationShake {
public:
    // vibrato: swings per second (at least two in all); randomness: 0 (regular) to 180 degrees.
    void Build(TweenRandom& random, float duration, const Vector3& strength, int vibrato, float randomness,
               bool fadeOut);
    // Offset in degrees at progress t in [0, 1]; zero at both ends.
    Vector3 Evaluate(float t) const;
    int Swings() const { return offsets_.empty() ? 0 : static_cast<int>(offsets_.size()) - 1; }
    void Reset() { offsets_.clear(); }

private:
    std::vector<Vector3> offsets_;
};

}  // namespace engine

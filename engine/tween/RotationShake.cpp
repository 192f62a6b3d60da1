/*
 * Bakes a shake into a table of offsets in Build, drawing the random numbers there, so that
 * Evaluate only interpolates and repeats its answer for the same t.
 */
#include "engine/tween/RotationShake.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/TweenRandom.h"

namespace engine {

void RotationShake::Build(TweenRandom& random, float duration, const Vector3& strength, int vibrato,
                          float randomness, bool fadeOut) {
    offsets_.clear();
    float perSecond = static_cast<float>(std::clamp(vibrato, 1, 1000));
    // The clamp happens in float, before the cast, so a huge duration cannot overflow int. 10 per
    // second for 0.5 s gives 5 swings and 6 entries.
    float wanted = std::isfinite(duration) ? std::round(perSecond * std::max(0.f, duration)) : 2.f;
    int swings = static_cast<int>(std::clamp(wanted, 2.f, 10000.f));
    float jitter = std::clamp(std::isfinite(randomness) ? randomness : 0.f, 0.f, 180.f) / 180.f;
    float side = random.Next01() < 0.5f ? -1.f : 1.f;
    offsets_.reserve(static_cast<size_t>(swings) + 1);
    offsets_.push_back({});
    for (int k = 1; k < swings; ++k) {
        // With 5 swings the four inner offsets fade 1, 0.75, 0.5, 0.25.
        float fade = fadeOut ? 1.f - static_cast<float>(k - 1) / static_cast<float>(swings - 1) : 1.f;
        auto axis = [&](float s) { return s * fade * side * (1.f - jitter * random.Next01()); };
        offsets_.push_back({axis(strength.x), axis(strength.y), axis(strength.z)});
        side = -side;
    }
    offsets_.push_back({});
}

Vector3 RotationShake::Evaluate(float t) const {
    if (offsets_.size() < 2) return {};
    int swings = static_cast<int>(offsets_.size()) - 1;
    float s = Clamp01(t) * static_cast<float>(swings);
    // At t = 1, s equals swings; the cap keeps i + 1 inside the table and the blend lands on the
    // last, zero entry.
    int i = std::min(static_cast<int>(s), swings - 1);
    return Vector3::LerpUnclamped(offsets_[static_cast<size_t>(i)], offsets_[static_cast<size_t>(i) + 1],
                                  s - static_cast<float>(i));
}

}  // namespace engine

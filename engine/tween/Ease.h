#pragma once
// The eases, numbered as scripts pass them (0 = unset, which means the library default).
// EvaluateEase maps a progress t in [0, 1] to an eased progress; 0 maps to 0 and 1 to 1, and
// back and elastic eases overshoot in between.
#include <cmath>
#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Unset = 0,
    Linear = 1,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

constexpr int kEaseCount = 36;
// What Unset (and any number outside 0-35) stands for.
constexpr Ease kDefaultEase = Ease::OutQuad;

// A script's ease number; numbers outside 0-35 give Unset.
Ease EaseFromNumber(int64_t number);
const char* EaseName(Ease ease);

namespace detail {
float EaseSlow(Ease ease, float t);  // the transcendental and piecewise eases
}

// Inlined into the tween loop: the common eases are a few multiplications.
[[gnu::always_inline]] inline float EvaluateEase(Ease ease, float t) {
    t = t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
    switch (ease) {
        case Ease::Unset:
        case Ease::OutQuad: return t * (2.f - t);
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1.f - t;
            return 1.f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.f * t * t * t;
            float u = 1.f - t;
            return 1.f - 4.f * u * u * u;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: {
            float u = 1.f - t;
            return 1.f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.f * t * t * t * t;
            float u = 1.f - t;
            return 1.f - 8.f * u * u * u * u;
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = 1.f - t;
            return 1.f - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.f * t * t * t * t * t;
            float u = 1.f - t;
            return 1.f - 16.f * u * u * u * u * u;
        }
        default: return detail::EaseSlow(ease, t);
    }
}

}  // namespace engine

/*
 * Evaluates easing curves, which map progress t from 0 to 1 onto an eased fraction that also runs
 * from 0 to 1; the back and elastic curves leave that range on the way. EaseSlow picks the
 * formula, and the helpers above it supply the bounce, elastic and flash shapes. In and out
 * variants mirror each other as 1 - f(1 - t), and several in-out variants join two half-size
 * copies at t = 0.5. Nothing here keeps state.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Math.h"

namespace engine {
namespace {

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticPeriodInOut = 0.45f;

// Four parabolas that meet at height 1. For t = 0.5 the second applies: t becomes about -0.045,
// and the result is 0.0156 + 0.75 = 0.766.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t, float period) {
    // The formula gives about -0.0005 at t = 0 with a period of 0.3, so the ends are pinned to
    // exact values.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    // A quarter period of shift puts the sine at -1 when t = 1, so the curve arrives at exactly 1.
    float s = period / 4.f;
    return -std::exp2(10.f * (t - 1.f)) * std::sin((t - 1.f - s) * 2.f * kPi / period);
}

float OutElastic(float t, float period) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    float s = period / 4.f;
    return std::exp2(-10.f * t) * std::sin((t - s) * 2.f * kPi / period) + 1.f;
}

// Three straight legs: to the end, back to the start, to the end again.
float Flash(float t) {
    constexpr float kLegs = 3.f;
    // Beyond 1 a fourth leg would lead back down: t = 1.1 would give 0.7.
    if (t >= 1.f) return 1.f;
    float s = t * kLegs;
    // Even legs rise and odd legs fall: t = 0.4 gives s = 1.2, leg 1, f = 0.2 and a result of 0.8.
    int leg = static_cast<int>(s);
    float f = s - static_cast<float>(leg);
    return (leg % 2 == 0) ? f : 1.f - f;
}

}  // namespace

Ease EaseFromNumber(int64_t number) {
    // Numbers outside the enum become Unset rather than an invalid Ease.
    if (number < 0 || number >= kEaseCount) return Ease::Unset;
    return static_cast<Ease>(number);
}

const char* EaseName(Ease ease) {
    // Indexed by the enum's value, so the order must match the declaration of Ease.
    static const char* const kNames[kEaseCount] = {
        "Unset",     "Linear",     "InSine",       "OutSine",  "InOutSine",  "InQuad",      "OutQuad",
        "InOutQuad", "InCubic",    "OutCubic",     "InOutCubic", "InQuart",  "OutQuart",    "InOutQuart",
        "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",    "InOutExpo",   "InCirc",
        "OutCirc",   "InOutCirc",  "InElastic",    "OutElastic", "InOutElastic", "InBack",  "OutBack",
        "InOutBack", "InBounce",   "OutBounce",    "InOutBounce", "Flash",   "InFlash",     "OutFlash",
        "InOutFlash"};
    int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? kNames[i] : "Unset";
}

namespace detail {

float EaseSlow(Ease ease, float t) {
    switch (ease) {
        case Ease::InSine: return 1.f - std::cos(t * kPi / 2.f);
        case Ease::OutSine: return std::sin(t * kPi / 2.f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.f) / 2.f;
        // 2^-10 is not quite 0, so the start is pinned.
        case Ease::InExpo: return t <= 0.f ? 0.f : std::exp2(10.f * (t - 1.f));
        case Ease::OutExpo: return t >= 1.f ? 1.f : 1.f - std::exp2(-10.f * t);
        case Ease::InOutExpo:
            if (t <= 0.f) return 0.f;
            if (t >= 1.f) return 1.f;
            return t < 0.5f ? std::exp2(20.f * t - 10.f) / 2.f : 1.f - std::exp2(-20.f * t + 10.f) / 2.f;
        // The clamp keeps sqrt from returning NaN when t lands slightly above 1.
        case Ease::InCirc: return 1.f - std::sqrt(std::max(0.f, 1.f - t * t));
        case Ease::OutCirc: return std::sqrt(std::max(0.f, 1.f - (t - 1.f) * (t - 1.f)));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.f - std::sqrt(std::max(0.f, 1.f - 4.f * t * t))) / 2.f
                            : (std::sqrt(std::max(0.f, 1.f - (2.f - 2.f * t) * (2.f - 2.f * t))) + 1.f) / 2.f;
        case Ease::InElastic: return InElastic(t, kElasticPeriod);
        case Ease::OutElastic: return OutElastic(t, kElasticPeriod);
        case Ease::InOutElastic:
            return t < 0.5f ? InElastic(2.f * t, kElasticPeriodInOut) / 2.f
                            : OutElastic(2.f * t - 1.f, kElasticPeriodInOut) / 2.f + 0.5f;
        // Dips to about -0.1 near t = 0.42 before rising to 1.
        case Ease::InBack: return t * t * ((kBack + 1.f) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1.f;
            return u * u * ((kBack + 1.f) * u + kBack) + 1.f;
        }
        case Ease::InOutBack: {
            float u = 2.f * t;
            if (u < 1.f) return u * u * ((kBackInOut + 1.f) * u - kBackInOut) / 2.f;
            u -= 2.f;
            return (u * u * ((kBackInOut + 1.f) * u + kBackInOut) + 2.f) / 2.f;
        }
        case Ease::InBounce: return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : OutBounce(2.f * t - 1.f) / 2.f + 0.5f;
        case Ease::Flash: return Flash(t);
        // The flash variants bend the time fed to Flash, not its output, so the legs differ in
        // length but still reach full height.
        case Ease::InFlash: return Flash(t * t);
        case Ease::OutFlash: return Flash(t * (2.f - t));
        case Ease::InOutFlash: return Flash(t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t));
        // Unset, and any other ease without a case above, takes the default curve.
        default: return EvaluateEase(kDefaultEase, t);
    }
}

}  // namespace detail
}  // namespace engine

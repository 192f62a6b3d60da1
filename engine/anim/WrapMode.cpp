/*
 * Reads wrap mode names and folds a player's running time into the length of a clip.
 */
#include "engine/anim/WrapMode.h"

#include <cmath>

namespace engine {

// Names match exactly, case included; unknown text leaves `out` untouched.
bool ParseWrapMode(std::string_view s, WrapMode& out) {
    if (s == "once") out = WrapMode::Once;
    else if (s == "loop") out = WrapMode::Loop;
    else if (s == "pingPong" || s == "pingpong") out = WrapMode::PingPong;
    else if (s == "clamp" || s == "clampForever") out = WrapMode::ClampForever;
    else if (s == "default") out = WrapMode::Default;
    else return false;
    return true;
}

float WrapTime(WrapMode mode, float t, float length, bool& ended) {
    ended = false;
    // Negated so that a NaN length is caught along with zero.
    if (!(length > 0)) {
        ended = mode == WrapMode::Once || mode == WrapMode::Default;
        return 0;
    }
    if (t < 0) t = 0;
    switch (mode) {
        case WrapMode::Loop: return std::fmod(t, length);
        case WrapMode::PingPong: {
            // One period goes there and back: with length 2, t = 3 gives p = 3 and so time 1.
            float p = std::fmod(t, 2 * length);
            return p <= length ? p : 2 * length - p;
        }
        case WrapMode::ClampForever: return t < length ? t : length;
        default:
            if (t >= length) {
                ended = true;
                return length;
            }
            return t;
    }
}

}  // namespace engine

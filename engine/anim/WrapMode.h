#pragma once
// What a clip does at its end. Numbers as content stores them.
#include <string_view>

namespace engine {

enum class WrapMode : int { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

// "once", "loop", "pingPong", "clamp" (also "clampForever", "default"); false when unknown.
bool ParseWrapMode(std::string_view text, WrapMode& out);
// Time within a clip of `length` for an unwrapped time t (t >= 0), and whether the clip has
// ended there (Once and Default end; the others do not).
float WrapTime(WrapMode mode, float t, float length, bool& ended);

}  // namespace engine

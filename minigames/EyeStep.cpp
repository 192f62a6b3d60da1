#include "minigames/EyeStep.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Platform.h"

engine::Vector3 EyeStep::Offset(const engine::Vector2& d, float distanceMax, float degree, int width, int height) {
    const float len = d.Magnitude();
    if (!(len > 0) || width <= 0 || height <= 0) return {0, 0, 0};
    const engine::Vector2 n = d * (1.0f / len);
    const float kx = std::min(std::fabs(2 * d.x / width) * degree, 1.0f);
    const float ky = std::min(std::fabs(2 * d.y / height) * degree, 1.0f);
    return {distanceMax * kx * n.x, distanceMax * ky * n.y, 0};
}

engine::Vector2 EyeStep::ScreenSize() {
    if (engine::Platform::IsStarted())
        return {static_cast<float>(engine::Platform::Get().ScreenWidth()), static_cast<float>(engine::Platform::Get().ScreenHeight())};
    return {1280, 720};
}

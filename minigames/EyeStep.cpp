/*
 * Turns a target's screen point into a small world offset from a rest place. Place chains the
 * steps: FromRest gives the screen distance d, ScreenSize the scale, and Offset the result that is
 * added to rest. No state is kept between calls.
 */
#include "minigames/EyeStep.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"

engine::Vector3 EyeStep::Offset(const engine::Vector2& d, float distanceMax, float degree, int width, int height) {
    const float len = d.Magnitude();
    if (!(len > 0) || width <= 0 || height <= 0) return {0, 0, 0};
    const engine::Vector2 n = d * (1.0f / len);
    // Each axis is scaled by its own half screen and capped at 1: d = (320, 0) on a width of 1280
    // with degree 1 gives kx 0.5, so half of distanceMax.
    const float kx = std::min(std::fabs(2 * d.x / width) * degree, 1.0f);
    const float ky = std::min(std::fabs(2 * d.y / height) * degree, 1.0f);
    return {distanceMax * kx * n.x, distanceMax * ky * n.y, 0};
}

engine::Vector2 EyeStep::ScreenSize() {
    if (engine::Platform::IsStarted())
        return {static_cast<float>(engine::Platform::Get().ScreenWidth()), static_cast<float>(engine::Platform::Get().ScreenHeight())};
    return {1280, 720};
}

engine::Vector2 EyeStep::FromRest(const engine::Camera& cam, const engine::Vector3& rest, const engine::Vector2& screen) {
    const engine::Vector3 a = cam.WorldToScreenPoint(rest);
    return {screen.x - a.x, screen.y - a.y};
}

engine::Vector3 EyeStep::Place(const engine::Camera& cam, const engine::Vector3& rest, const engine::Vector2& target,
                               float distanceMax, float degree) {
    const engine::Vector2 size = ScreenSize();
    return rest + Offset(FromRest(cam, rest, target), distanceMax, degree, static_cast<int>(size.x), static_cast<int>(size.y));
}

void EyeStep::TurnUpToward(engine::Transform* t, const engine::Vector2& d) {
    // The factor turns radians into degrees; d = (1, 0) gives -90, which swings the up axis to the
    // right.
    if (t && d.Magnitude() > 0) t->SetEulerAngles(engine::Vector3(0, 0, std::atan2(-d.x, d.y) * 57.29577951308232f));
}

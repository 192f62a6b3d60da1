#pragma once
// The eye step the looking movers share: an offset within DistanceMax toward the target's screen
// position, the further the target is across the screen, the further out.
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class EyeStep {
public:
    // offset = (DistanceMax * kx * n.x, DistanceMax * ky * n.y, 0) for d = target - node on the
    // screen (n = d normalised, k = min(|2 d / size| * degree, 1)); zero for d = 0.
    static engine::Vector3 Offset(const engine::Vector2& d, float distanceMax, float degree, int width, int height);
    static engine::Vector2 ScreenSize();
    // The eye's place for a target at screen point `target`: `rest` + the offset, with d measured
    // from the rest place's screen point (so the eye settles instead of creeping after itself).
    static engine::Vector3 Place(const engine::Camera& cam, const engine::Vector3& rest, const engine::Vector2& target,
                                 float distanceMax, float degree);
    // The screen offset from `rest` to `screen` through `cam`.
    static engine::Vector2 FromRest(const engine::Camera& cam, const engine::Vector3& rest, const engine::Vector2& screen);
    // Turns `t` about z so its up axis points along the screen direction `d` (nothing for d = 0).
    static void TurnUpToward(engine::Transform* t, const engine::Vector2& d);
};

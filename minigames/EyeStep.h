#pragma once
// The eye step the looking movers share: an offset within DistanceMax toward the target's screen
// position, the further the target is across the screen, the further out.
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

class EyeStep {
public:
    // offset = (DistanceMax * kx * n.x, DistanceMax * ky * n.y, 0) for d = target - node on the
    // screen (n = d normalised, k = min(|2 d / size| * degree, 1)); zero for d = 0.
    static engine::Vector3 Offset(const engine::Vector2& d, float distanceMax, float degree, int width, int height);
    static engine::Vector2 ScreenSize();
};

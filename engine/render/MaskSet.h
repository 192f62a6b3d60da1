#pragma once
// The sprite masks one camera sees this frame, in target pixels, for masked sprites.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Sprite;

class MaskSet {
public:
    struct Mask {
        Vector2 origin;        // target pixel of the sprite rectangle's corner (0, 0)
        Vector2 axisX, axisY;  // target pixels per unit of the normalised rectangle
        float inv[4];          // inverse of the 2x2 (axisX axisY)
        const Sprite* sprite;
        float cutoff;
    };
    void Clear() { masks_.clear(); }
    // false when the mask is degenerate (zero area).
    bool Add(const Vector2& origin, const Vector2& axisX, const Vector2& axisY, const Sprite* sprite, float cutoff);
    bool Empty() const { return masks_.empty(); }
    // 1 when a target pixel centre is inside any mask (alpha above its cutoff), else 0.
    float Coverage(float x, float y) const;

private:
    std::vector<Mask> masks_;
};

}  // namespace engine

/*
 * Tests target pixels against a list of sprite parallelograms. Add stores each one with its
 * inverse axes, so Coverage can map a pixel back into the sprite and compare its alpha with the
 * cutoff.
 */
#include "engine/render/MaskSet.h"

#include <cmath>

#include "engine/render/Sprite.h"

namespace engine {

bool MaskSet::Add(const Vector2& origin, const Vector2& ax, const Vector2& ay, const Sprite* sprite, float cutoff) {
    float det = ax.x * ay.y - ay.x * ax.y;
    if (std::fabs(det) < 1e-9f || !sprite) return false;
    // Axes (10, 0) and (0, 20) give the inverse 0.1, 0, 0, 0.05, so offset (5, 5) maps to (0.5,
    // 0.25).
    Mask m{origin, ax, ay, {ay.y / det, -ay.x / det, -ax.y / det, ax.x / det}, sprite, cutoff};
    masks_.push_back(m);
    return true;
}

float MaskSet::Coverage(float x, float y) const {
    for (const Mask& m : masks_) {
        float dx = x - m.origin.x, dy = y - m.origin.y;
        float nx = m.inv[0] * dx + m.inv[1] * dy;
        float ny = m.inv[2] * dx + m.inv[3] * dy;
        if (nx < 0 || ny < 0 || nx >= 1 || ny >= 1) continue;
        if (m.sprite->AlphaAt(nx, ny) > m.cutoff) return 1;
    }
    return 0;
}

}  // namespace engine

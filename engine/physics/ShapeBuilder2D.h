#pragma once
// Turns collider geometry given in a node's space into Box2D shapes in body space: scaled by
// the node's world scale and shifted by the collider offset. Degenerate input (too small, not
// finite, fewer than three distinct points) gives no shape and an error line, never a broken
// shape. Polygons that Box2D cannot take in one piece (concave, or more than eight points) are
// split into triangles.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

class b2Shape;

namespace engine {

class ShapeBuilder2D {
public:
    static constexpr size_t kMaxPoints = 1024;

    ShapeBuilder2D(Vector2 scale, Vector2 offset, std::string owner);
    ~ShapeBuilder2D();

    void AddBox(const Vector2& center, const Vector2& size);
    void AddCircle(const Vector2& center, float radius);
    void AddPolygon(std::span<const Vector2> points);
    void AddEdges(std::span<const Vector2> points);

    std::vector<std::unique_ptr<b2Shape>>& Shapes() { return shapes_; }

    // Splits a simple polygon (either winding) into triangles by ear clipping; empty when the
    // outline is not a simple polygon. Triangles are counter-clockwise.
    static std::vector<std::array<Vector2, 3>> Triangulate(std::span<const Vector2> points);
    static bool IsConvex(std::span<const Vector2> points);

private:
    Vector2 ToBody(const Vector2& p) const { return (p + offset_) * scale_; }
    bool AddConvex(std::span<const Vector2> bodyPoints);
    void Fail(const std::string& why) const;

    Vector2 scale_;
    Vector2 offset_;
    std::string owner_;
    std::vector<std::unique_ptr<b2Shape>> shapes_;
};

}  // namespace engine

/*
 * Holds a polygon outline and hands it as it stands to the shape builder, which does the checking;
 * new points, set directly or made by CreatePrimitive, go through SetPoints.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <cmath>

#include "engine/physics/ShapeBuilder2D.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    // Comes after the store, because BuildShapes reads points_.
    Rebuild();
}

void PolygonCollider2D::CreatePrimitive(int sides, float radius) {
    if (sides < 3 || sides > 64 || !std::isfinite(radius) || radius <= 0) return;
    std::vector<Vector2> p;
    for (int i = 0; i < sides; ++i) {
        // Angles start on the +x axis and run counterclockwise: 4 sides with radius 1 give (1,0),
        // (0,1), (-1,0), (0,-1).
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
        p.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    SetPoints(std::move(p));
}

void PolygonCollider2D::BuildShapes(ShapeBuilder2D& b) const { b.AddPolygon(points_); }

void PolygonCollider2D::Reflect(TypeBuilder<PolygonCollider2D>& t) {
    t.Base<Collider2D>()
        .Property("points", &PolygonCollider2D::GetPoints, &PolygonCollider2D::SetPoints, true)
        .Method("CreatePrimitive", &PolygonCollider2D::CreatePrimitive);
}

}  // namespace engine

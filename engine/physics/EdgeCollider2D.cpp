/*
 * Keeps the point list of an edge collider and feeds it to the shape builder; replacing the points
 * rebuilds the shapes at once, and reflection exposes the edge count without a setter.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/physics/ShapeBuilder2D.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    Rebuild();
}

void EdgeCollider2D::BuildShapes(ShapeBuilder2D& b) const { b.AddEdges(points_); }

void EdgeCollider2D::Reflect(TypeBuilder<EdgeCollider2D>& t) {
    t.Base<Collider2D>()
        .Property("points", &EdgeCollider2D::GetPoints, &EdgeCollider2D::SetPoints, true)
        .Property("edgeCount", &EdgeCollider2D::GetEdgeCount);
}

}  // namespace engine

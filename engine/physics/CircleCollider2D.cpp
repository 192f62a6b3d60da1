/*
 * Keeps a circle's radius for the shape builder and rebuilds the fixtures whenever it is set.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

#include "engine/physics/ShapeBuilder2D.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void CircleCollider2D::SetRadius(float r) {
    if (!std::isfinite(r)) return;
    // The sign is dropped, so -2 is stored as 2.
    radius_ = std::fabs(r);
    Rebuild();
}

void CircleCollider2D::BuildShapes(ShapeBuilder2D& b) const { b.AddCircle({0, 0}, radius_); }

void CircleCollider2D::Reflect(TypeBuilder<CircleCollider2D>& t) {
    t.Base<Collider2D>().Property("radius", &CircleCollider2D::GetRadius, &CircleCollider2D::SetRadius, true);
}

}  // namespace engine

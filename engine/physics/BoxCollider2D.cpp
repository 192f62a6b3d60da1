/*
 * Stores a rectangle's size and hands it to the shape builder; a new size reaches the physics body
 * through Rebuild.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/physics/ShapeBuilder2D.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void BoxCollider2D::SetSize(const Vector2& s) {
    // A NaN or infinite component leaves the old size and shapes in place.
    if (!std::isfinite(s.x) || !std::isfinite(s.y)) return;
    size_ = s;
    Rebuild();
}

void BoxCollider2D::BuildShapes(ShapeBuilder2D& b) const { b.AddBox({0, 0}, size_); }

void BoxCollider2D::Reflect(TypeBuilder<BoxCollider2D>& t) {
    t.Base<Collider2D>().Property("size", &BoxCollider2D::GetSize, &BoxCollider2D::SetSize, true);
}

}  // namespace engine

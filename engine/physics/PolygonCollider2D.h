#pragma once
// A polygon outline in the node's space (any simple polygon, either winding; concave outlines
// are split into triangles).
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
    SPROUT_OBJECT(PolygonCollider2D, Collider2D)
public:
    const std::vector<Vector2>& GetPoints() const { return points_; }
    void SetPoints(std::vector<Vector2> points);
    // A regular polygon of `sides` points inscribed in `radius` (convenience for content).
    void CreatePrimitive(int sides, float radius);
    static void Reflect(TypeBuilder<PolygonCollider2D>& t);

protected:
    void BuildShapes(ShapeBuilder2D& b) const override;

private:
    std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine

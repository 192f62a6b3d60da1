#pragma once
// An open chain of line segments through `points` (the node's space).
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class EdgeCollider2D : public Collider2D {
    SPROUT_OBJECT(EdgeCollider2D, Collider2D)
public:
    const std::vector<Vector2>& GetPoints() const { return points_; }
    void SetPoints(std::vector<Vector2> points);
    int GetEdgeCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }
    static void Reflect(TypeBuilder<EdgeCollider2D>& t);

protected:
    void BuildShapes(ShapeBuilder2D& b) const override;

private:
    std::vector<Vector2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine

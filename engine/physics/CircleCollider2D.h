#pragma once
// A circle of `radius` around the node (plus offset); the larger of the x and y scales applies.
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
    SPROUT_OBJECT(CircleCollider2D, Collider2D)
public:
    float GetRadius() const { return radius_; }
    void SetRadius(float r);
    static void Reflect(TypeBuilder<CircleCollider2D>& t);

protected:
    void BuildShapes(ShapeBuilder2D& b) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine

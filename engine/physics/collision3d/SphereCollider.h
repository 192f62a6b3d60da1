#pragma once
// A sphere of `radius` around `center`; the largest of the node's scales applies.
#include "engine/physics/collision3d/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    SPROUT_OBJECT(SphereCollider, Collider)
public:
    float GetRadius() const { return radius_; }
    void SetRadius(float r);
    Shape3D WorldShape() const override;
    static void Reflect(TypeBuilder<SphereCollider>& t);

private:
    float radius_ = 0.5f;
};

}  // namespace engine

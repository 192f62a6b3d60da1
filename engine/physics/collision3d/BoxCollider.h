#pragma once
// A box of `size` around `center`, turned and scaled with its node.
#include "engine/physics/collision3d/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    SPROUT_OBJECT(BoxCollider, Collider)
public:
    Vector3 GetSize() const { return size_; }
    void SetSize(const Vector3& s);
    Shape3D WorldShape() const override;
    static void Reflect(TypeBuilder<BoxCollider>& t);

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace engine

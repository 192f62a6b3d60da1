#pragma once
// A rectangle of `size` centred on the node (plus offset).
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
    SPROUT_OBJECT(BoxCollider2D, Collider2D)
public:
    Vector2 GetSize() const { return size_; }
    void SetSize(const Vector2& s);
    static void Reflect(TypeBuilder<BoxCollider2D>& t);

protected:
    void BuildShapes(ShapeBuilder2D& b) const override;

private:
    Vector2 size_{1, 1};
};

}  // namespace engine

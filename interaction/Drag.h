#pragma once
// A physics dragger for 2D bodies, placed on a camera node: while the pointer is held (the
// secondary mouse button, or any touch with forTouchScreen), a spring on the node "dragger"
// pulls the touched body towards the pointer. Bodies tagged "tack" or "candy" are picked up;
// on release a "candy" stays dynamic and falls, a "tack" is frozen (kinematic) where it is.
// A "tack" without a pulled body follows the pointer directly, when it was the first node under
// the held pointer.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody2D;
class SpringJoint2D;
}  // namespace engine

class Drag : public engine::Component {
    SPROUT_OBJECT(Drag, engine::Component)
public:
    bool forTouchScreen = false;              // Editor
    engine::Ref<engine::Node> dragger;        // made when missing
    int layerMask = -1;                       // Editor
    engine::Ref<engine::SpringJoint2D> springJoint;
    engine::Ref<engine::Rigidbody2D> connectedRB;
    bool dragging = false;
    engine::Ref<engine::Node> hitObject;
    bool movingTransform = false;

    static void Reflect(engine::TypeBuilder<Drag>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    void Release();
};

#pragma once
// Base of the 3D colliders of our own small collision layer: boxes, spheres and triangle
// meshes, placed by their node (rotation and scale included) and `center`. They take part in
// ray casts and in trigger reports (enter, stay, exit) between a trigger and any other
// collider, whether the node moves by hand, by a kinematic Rigidbody or not at all. There is
// no 3D dynamics: nothing pushes anything.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactDispatcher.h"
#include "engine/physics/collision3d/Bounds.h"
#include "engine/physics/collision3d/RaycastHit.h"
#include "engine/physics/collision3d/Shape3D.h"

namespace engine {

template <class T>
class TypeBuilder;
class Rigidbody;

class Collider : public Component {
    SPROUT_OBJECT(Collider, Component)
public:
    ~Collider() override;

    bool GetIsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool t);
    Vector3 GetCenter() const { return center_; }
    void SetCenter(const Vector3& c);
    int GetLayer() const;
    Rigidbody* GetAttachedRigidbody() const;
    // World-space box around the collider.
    Bounds GetBounds() const;

    // The shape used for overlaps (meshes: the oriented box around their triangles).
    virtual Shape3D WorldShape() const = 0;
    // Nearest hit along a unit direction within maxDistance; false when none.
    virtual bool RaycastCollider(const Vector3& origin, const Vector3& dir, float maxDistance, RaycastHit& hit) const;
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit) const;

    bool IsRegistered() const { return registered_; }
    ContactDispatcher::NodeCache& ReceiverCache() { return receivers_; }

    static void Reflect(TypeBuilder<Collider>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unregister();
    bool isTrigger_ = false;
    Vector3 center_;
    bool registered_ = false;
    ContactDispatcher::NodeCache receivers_;
};

}  // namespace engine

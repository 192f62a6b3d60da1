#pragma once
// A solid contact as one of the two colliders sees it: `collider` is the other one,
// `otherCollider` this one (names as content expects). Made for each report; scripts may keep it.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class TypeBuilder;
class Collider2D;
class Rigidbody2D;
class Node;
class Transform;

struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;  // from the other collider towards this one
};

class Collision2D : public Object {
    SPROUT_OBJECT(Collision2D, Object)
public:
    Ref<Collider2D> collider;       // the other collider
    Ref<Collider2D> otherCollider;  // this one
    // Velocity of the other body relative to this one, at the first contact point, measured
    // when the contact began (before the step resolved it) or at this step for stay reports.
    Vector2 relativeVelocity;
    std::vector<ContactPoint2D> contacts;

    Collider2D* GetCollider() const { return collider.Get(); }
    Collider2D* GetOtherCollider() const { return otherCollider.Get(); }
    Rigidbody2D* GetRigidbody() const;
    Rigidbody2D* GetOtherRigidbody() const;
    Node* GetGameObject() const;
    Transform* GetTransform() const;
    int GetContactCount() const { return static_cast<int>(contacts.size()); }
    // Point i (0-based); the origin for an index out of range.
    Vector2 GetContactPoint(int i) const;
    Vector2 GetContactNormal(int i) const;

    static void Reflect(TypeBuilder<Collision2D>& t);
};

}  // namespace engine

/*
 * Fills a type registry with the physics enums, component types and contact record, and lets the
 * two query facades describe themselves through their own Reflect functions.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/physics/collision3d/BoxCollider.h"
#include "engine/physics/collision3d/MeshCollider.h"
#include "engine/physics/collision3d/Physics.h"
#include "engine/physics/collision3d/Rigidbody.h"
#include "engine/physics/collision3d/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& r) {
    // One lookup guards all three enums, so they must be added together; an enum placed outside
    // this block would be added again on a repeated call.
    if (!r.Find("RigidbodyType2D")) {
        r.Enum("RigidbodyType2D", {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}});
        r.Enum("ForceMode2D", {{"Force", 0}, {"Impulse", 1}});
        r.Enum("CollisionDetectionMode2D", {{"Discrete", 0}, {"Continuous", 1}});
    }
    r.Register<Rigidbody2D>();
    // The base goes in ahead of the shapes; EdgeCollider2D, for one, names Collider2D as its base
    // when it is reflected.
    r.Register<Collider2D>();
    r.Register<BoxCollider2D>();
    r.Register<CircleCollider2D>();
    r.Register<PolygonCollider2D>();
    r.Register<EdgeCollider2D>();
    r.Register<SpringJoint2D>();
    r.Register<Collision2D>();
    Physics2D::Reflect(r);
    r.Register<Collider>();
    r.Register<BoxCollider>();
    r.Register<SphereCollider>();
    r.Register<MeshCollider>();
    r.Register<Rigidbody>();
    Physics::Reflect(r);
}

}  // namespace engine

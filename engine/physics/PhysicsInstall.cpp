/*
 * Passes one world to the static Install functions of 2D physics, 3D collision and collider
 * pointer routing, in turn.
 */
#include "engine/physics/PhysicsInstall.h"

#include "engine/physics/ColliderPointerRouter.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/collision3d/CollisionWorld3D.h"

namespace engine {

void InstallPhysics(World& world) {
    PhysicsWorld2D::Install(world);
    CollisionWorld3D::Install(world);
    ColliderPointerRouter::Install(world);
}

}  // namespace engine

#pragma once
#include "engine/core/World.h"

namespace engine {
// Installs the 2D physics world and the 3D collision world (FixedStep phase) and the collider
// pointer router (Input phase) in `world`. Call once per world, at start-up.
void InstallPhysics(World& world);
}  // namespace engine

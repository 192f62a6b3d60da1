#pragma once
#include "engine/core/World.h"

namespace engine {
class TypeRegistry;
// Registers the clip animation and animator types. Safe to call again.
void RegisterAnimTypes(TypeRegistry& registry);
// Runs the animation system in `world`'s Animation phase (once per world, at start-up).
void InstallAnimation(World& world);
}  // namespace engine

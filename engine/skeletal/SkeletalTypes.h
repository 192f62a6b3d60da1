#pragma once
#include "engine/core/World.h"

namespace engine {
class TypeRegistry;
}

namespace engine::skeletal {
// Registers the skeleton components, the state and entry handles, and the ".skel.json" asset
// kind. After the render and UI types. Safe to call again.
void RegisterSkeletalTypes(TypeRegistry& registry);
// Runs the skeletal system in `world`'s Animation phase; call after InstallAnimation so poses
// follow tweens and clip animation.
void InstallSkeletal(World& world);
}  // namespace engine::skeletal

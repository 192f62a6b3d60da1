#pragma once
#include "engine/core/World.h"

namespace engine {
class TypeRegistry;
// Registers the timeline types and the ".timeline.json" asset kind. Safe to call again.
void RegisterTimelineTypes(TypeRegistry& registry);
// Runs the timeline system in `world`'s Animation phase; call after the tween and animation
// systems are installed (once per world, at start-up).
void InstallTimeline(World& world);
}  // namespace engine

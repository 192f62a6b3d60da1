#pragma once

namespace engine {
class TypeRegistry;
// Registers Input, TouchPhase, PointerEventData, Raycaster and EventSystem. Call after
// RegisterPlatformTypes. Safe to call again.
void RegisterInputTypes(TypeRegistry& registry);
}  // namespace engine

#pragma once

namespace engine {
class TypeRegistry;
// Registers Screen, Application, SystemInfo, GUIUtility and the KeyCode enumeration.
// Call after RegisterCoreTypes. Safe to call again.
void RegisterPlatformTypes(TypeRegistry& registry);
}  // namespace engine

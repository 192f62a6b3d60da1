#pragma once

namespace engine {
class TypeRegistry;
// Registers Object, Component, Transform, Node and the Time class. Safe to call again.
void RegisterCoreTypes(TypeRegistry& registry);
}  // namespace engine

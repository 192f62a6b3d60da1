#pragma once

namespace engine {
class TypeRegistry;
// Registers the 2D and 3D physics components, the query facades and the contact records.
// Safe to call again.
void RegisterPhysicsTypes(TypeRegistry& registry);
}  // namespace engine

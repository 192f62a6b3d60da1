#pragma once
namespace engine {
class TypeRegistry;
}
// Registers the script components and their helper types. Safe to call again.
void RegisterScriptTypes(engine::TypeRegistry& registry);

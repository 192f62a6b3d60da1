#pragma once
namespace engine {
class TypeRegistry;
}
// Registers the runtime services that scripts and scenes reach. Needs the core and boot types;
// safe to call again.
void RegisterServiceTypes(engine::TypeRegistry& registry);

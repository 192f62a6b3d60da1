#pragma once
namespace engine {
class TypeRegistry;
}
// Registers the presentation components (skeletal helpers, model fades). After the skeletal
// and script types.
void RegisterPresentationTypes(engine::TypeRegistry& registry);

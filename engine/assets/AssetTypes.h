/*
 * Declares the call that registers asset types with a TypeRegistry.
 */
#pragma once

namespace engine {
class TypeRegistry;
void RegisterAssetTypes(TypeRegistry& registry);
}  // namespace engine

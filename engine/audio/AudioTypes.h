#pragma once

namespace engine {
class TypeRegistry;
// Registers AudioClip, AudioSource and AudioListener. Safe to call again.
void RegisterAudioTypes(TypeRegistry& registry);
}  // namespace engine

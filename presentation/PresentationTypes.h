#pragma once
namespace engine {
class TypeRegistry;
}
// Registers the presentation types and their timeline track kinds ("MixSoundTrack",
// "SkelAnimationControlTrack", "AnimatorStateControlTrack"). Safe to call again.
void RegisterPresentationTypes(engine::TypeRegistry& registry);

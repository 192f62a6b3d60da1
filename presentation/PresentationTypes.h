#pragma once
namespace engine {
class TypeRegistry;
}
// Registers the presentation types and their timeline track kinds ("MixSoundTrack",
// "SkelAnimationControlTrack", "AnimatorStateControlTrack"), the skeletal helpers and model
// fades. After the skeletal and script types. Safe to call again.
void RegisterPresentationTypes(engine::TypeRegistry& registry);

#pragma once
// Registers the tween library's types for scenes and scripts: "Tween" (the handle), and the
// enumerations "Ease" and "LoopType". After RegisterCoreTypes.
namespace engine {

class TypeRegistry;

void RegisterTweenTypes(TypeRegistry& registry);

}  // namespace engine

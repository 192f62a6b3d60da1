#pragma once

namespace engine {
class TypeRegistry;
// Registers every UI class (canvases, rectangles, graphics, widgets, events, the raycaster)
// and their enumerations. Call after RegisterRenderTypes and RegisterInputTypes.
void RegisterUiTypes(TypeRegistry& registry);
}  // namespace engine

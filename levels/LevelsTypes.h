#pragma once
namespace engine {
class TypeRegistry;
}
// Registers the level navigation types (level map and windows, result panel and buttons,
// level openers) and the scene-index hook LevelScenes. Safe to call again.
void RegisterLevelTypes(engine::TypeRegistry& registry);

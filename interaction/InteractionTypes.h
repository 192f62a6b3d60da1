#pragma once
namespace engine {
class TypeRegistry;
}
// Registers the interaction components and their facade entries on LuaCall (after the script
// layer's types), and installs the drag-and-drop option targets of LuaCall. Safe to call again.
void RegisterInteractionTypes(engine::TypeRegistry& registry);

#pragma once
// What every script component does with the Lua environment: make a script table that reads
// globals through its metatable, fill in its node's entries, run a text asset in it, read its
// lifecycle functions, and write Lua errors as error lines.
#include <memory>
#include <string>
#include <string_view>

#include "engine/lua/LuaEnv.h"

namespace engine {
class Component;
class Node;
class TextAsset;
}

class ScriptChunks {
public:
    // A new table whose metatable has "__index" = the environment's global table.
    static std::shared_ptr<engine::LuaTable> NewScriptTable(engine::LuaEnv& env);
    // Writes the node's own entries into its script table: "gameObject", "transform", and the
    // transform again as "CanvasGroup" and "Anim" when the node has those components.
    static void SetNodeEntries(engine::LuaTable& table, engine::Node& node);
    // Makes the camera of the node's first direct child named "SCamera_FGO" the scene camera.
    static void UseChildSceneCamera(const engine::Node& node);
    // The asset's name without a trailing ".lua".
    static std::string ChunkName(const engine::TextAsset& asset);
    // Runs text as chunk `chunkName` in `table` (nullptr: the global table). A Lua error is
    // written as an error line naming `owner`, the chunk and the Lua message; returns false.
    static bool Run(engine::LuaEnv& env, std::string_view text, const std::string& chunkName,
                    const engine::LuaTable* table, const engine::Component& owner);
    // The table's own function under `name` (globals do not count), or nullptr.
    static std::shared_ptr<engine::ScriptFunction> Function(const engine::LuaTable& table, std::string_view name);
    // Calls fn without arguments; a failure becomes an error line naming `owner` and `what`.
    // Returns false when the call failed.
    static bool Call(engine::ScriptFunction& fn, const engine::Component& owner, std::string_view what);
    static bool Call(engine::ScriptFunction& fn, const engine::Value& arg, const engine::Component& owner, std::string_view what);
    // "FwLuaRun on 'Level1'": how error lines name a component.
    static std::string Describe(const engine::Component& owner);
    // The error line of a failed Lua call.
    static void Report(const engine::LuaError& error, const engine::Component& owner, std::string_view what);
};

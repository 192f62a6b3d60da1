/*
 * Static helpers that script components share for working with Lua. The usual path is
 * NewScriptTable, SetNodeEntries, Run for the script text, Function to look up a lifecycle name
 * and Call for what was found. Run and Call turn standard exceptions and Lua errors into error
 * output and a false result, so that a broken script does not throw into engine callbacks;
 * building the table has no such guard and leaves exceptions to the caller.
 */
#include "script/ScriptChunks.h"

#include <exception>

#include "boot/RunEnv.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/ErrorOverlay.h"

// Only reads of missing keys reach the globals. An assignment stays in the new table, so two
// components can both define "update" without overwriting each other.
std::shared_ptr<engine::LuaTable> ScriptChunks::NewScriptTable(engine::LuaEnv& env) {
    auto table = env.NewTable();
    auto meta = env.NewTable();
    meta->RawSet("__index", engine::Value(std::shared_ptr<engine::ScriptTable>(env.Globals())));
    env.SetMetatable(*table, meta.get());
    return table;
}

void ScriptChunks::SetNodeEntries(engine::LuaTable& table, engine::Node& node) {
    engine::Transform* transform = node.GetTransform();
    if (node.GetComponent("CanvasGroup")) table.RawSet("CanvasGroup", engine::Value(transform));
    if (node.GetComponent("Animation")) table.RawSet("Anim", engine::Value(transform));
    table.RawSet("gameObject", engine::Value(&node));
    table.RawSet("transform", engine::Value(transform));
}

// The search stops at the first child with the name, whether or not it carries a camera, and does
// not look at deeper descendants.
void ScriptChunks::UseChildSceneCamera(const engine::Node& node) {
    for (const auto& child : node.Children())
        if (child->GetName() == "SCamera_FGO") {
            RunEnv::SetSceneCamera(child->GetComponent("Camera"));
            break;
        }
}

std::string ScriptChunks::ChunkName(const engine::TextAsset& asset) {
    std::string name = asset.GetName();
    // "main.lua" has 8 characters and is cut to 4, giving "main"; "main.lua.txt" stays as it is.
    if (engine::EndsWith(name, ".lua")) name.resize(name.size() - 4);
    return name;
}

std::string ScriptChunks::Describe(const engine::Component& owner) {
    return std::string(owner.ClassName()) + " on '" + owner.GetName() + "'";
}

void ScriptChunks::Report(const engine::LuaError& error, const engine::Component& owner, std::string_view what) {
    std::string line = Describe(owner) + " " + std::string(what) + ": [" + error.ChunkName() + "] " + error.Message();
    if (!error.Traceback().empty()) line += "\n" + error.Traceback();
    engine::Log::Error(line);
    engine::ErrorOverlay::Report(Describe(owner) + " " + std::string(what), error.Describe());
}

// Lua errors go through Report and so also reach the error overlay; other standard exceptions are
// written to the log alone.
bool ScriptChunks::Run(engine::LuaEnv& env, std::string_view text, const std::string& chunkName,
                       const engine::LuaTable* table, const engine::Component& owner) {
    try {
        env.DoString(text, chunkName, table);
        return true;
    } catch (const engine::LuaError& e) {
        Report(e, owner, "script");
    } catch (const std::exception& e) {
        engine::Log::Error(Describe(owner) + " script: [" + chunkName + "] " + e.what());
    }
    return false;
}

std::shared_ptr<engine::ScriptFunction> ScriptChunks::Function(const engine::LuaTable& table, std::string_view name) {
    // The raw read skips the metatable. Otherwise a global function called "start" would be taken
    // as the lifecycle function of a component whose script defines none.
    return table.RawGet(name).AsFunction();
}

bool ScriptChunks::Call(engine::ScriptFunction& fn, const engine::Component& owner, std::string_view what) {
    try {
        fn.Call({});
        return true;
    } catch (const engine::LuaError& e) {
        Report(e, owner, what);
    } catch (const std::exception& e) {
        engine::Log::Error(Describe(owner) + " " + std::string(what) + ": " + e.what());
    }
    return false;
}

bool ScriptChunks::Call(engine::ScriptFunction& fn, const engine::Value& arg, const engine::Component& owner, std::string_view what) {
    try {
        fn.Call(std::span<const engine::Value>(&arg, 1));
        return true;
    } catch (const engine::LuaError& e) {
        Report(e, owner, what);
    } catch (const std::exception& e) {
        engine::Log::Error(Describe(owner) + " " + std::string(what) + ": " + e.what());
    }
    return false;
}

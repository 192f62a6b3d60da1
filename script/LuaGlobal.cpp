/*
 * Runs the listed global scripts in the shared Lua environment and can read a script's text from
 * the assets folder by name. The two paths are separate: OnStart takes text from assets and never
 * calls LuaLoader.
 */
#include "script/LuaGlobal.h"

#include <exception>
#include <fstream>
#include <sstream>

#include "boot/RunEnv.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PathRules.h"
#include "engine/lua/LuaEnv.h"
#include "engine/reflect/TypeBuilder.h"
#include "script/ScriptChunks.h"

void LuaGlobal::OnStart() {
    luaenv = &RunEnv::GetLuaEnv();
    for (const auto& script : luaScripts) {
        engine::TextAsset* asset = script.Get();
        // Empty entries are skipped.
        if (!asset) continue;
        try {
            luaenv->DoString(asset->GetText(), ScriptChunks::ChunkName(*asset));
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
            engine::Log::Error("LuaGlobal Error>> " + asset->GetText());
        }
    }
}

std::string LuaGlobal::LuaLoader(std::string& fileName) {
    auto path = engine::ResolveUnder(engine::Application::AssetsPath() + "/LuaScripts", fileName + ".lua");
    if (!path) {
        engine::Log::Error("LuaGlobal.LuaLoader: refused script name '" + fileName + "'");
        return {};
    }
    // Binary mode keeps the bytes as stored, without line-ending conversion.
    std::ifstream in(*path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void LuaGlobal::Reflect(engine::TypeBuilder<LuaGlobal>& t) {
    // LuaLoader takes a non-const reference, so its lambda accepts the name by value and passes
    // its own copy.
    t.Base<engine::Component>()
        .Field("luaScripts", &LuaGlobal::luaScripts)
        .Method("LuaStart", &LuaGlobal::LuaStart)
        .StaticMethod("LuaLoader", [](std::string fileName) { return LuaGlobal::LuaLoader(fileName); });
}

/*
 * Makes the script-facing types known to the registry and tells Lua where `require` finds its
 * modules. The module source is set on the LuaEnv class rather than on one environment; it turns
 * the module name into a path and asks LuaGlobal for the text.
 */
#include "engine/timeline/TimelineTypes.h"
#include "script/ScriptTypes.h"

#include "engine/lua/LuaEnv.h"
#include "engine/reflect/TypeRegistry.h"
#include "script/FwLuaRun.h"
#include "script/FwLuaRunMgr.h"
#include "script/FwTask.h"
#include "script/Injection.h"
#include "script/LuaCall.h"
#include "script/LuaGlobal.h"
#include "script/LuaMessenger.h"
#include "script/LuaScript.h"
#include "script/Velodar/Injection.h"
#include "script/Velodar/LuaBehaviour.h"

void RegisterScriptTypes(engine::TypeRegistry& registry) {
    engine::RegisterTimelineTypes(registry);  // the script components drive timeline players
    // require finds the content's modules through the shell's loader (<assets>/LuaScripts/).
    engine::LuaEnv::SetModuleSource([](const std::string& name) -> std::optional<std::string> {
        std::string file = name;
        for (char& c : file)
            if (c == '.') c = '/';  // "ui.list" is LuaScripts/ui/list.lua
        std::string text = LuaGlobal::LuaLoader(file);
        // Empty text counts as no module, so a module file without content is reported as not
        // found too.
        if (text.empty()) return std::nullopt;
        return text;
    });
    registry.Register<Injection>("Injection");
    registry.Register<Velodar::Injection>("Velodar.Injection");
    registry.Register<FwTask>("FwTask");
    registry.Register<FwLuaRun>("FwLuaRun");
    registry.Register<FwLuaRunMgr>("FwLuaRunMgr");
    registry.Register<LuaScript>("LuaScript");
    registry.Register<Velodar::LuaBehaviour>("Velodar.LuaBehaviour");
    registry.Register<LuaGlobal>("LuaGlobal");
    // These two add themselves through their own Register functions instead of the registry's
    // template.
    LuaMessenger::Register(registry);
    LuaCall::Register(registry);
}

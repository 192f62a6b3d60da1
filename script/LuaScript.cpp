/*
 * Gives a component its own Lua table, runs its text assets there and forwards engine callbacks to
 * functions the scripts define. OnCreate does the setup in a fixed order and stores the function
 * handles that OnStart, OnTick and OnDestroy call later; when it stops before storing them, those
 * callbacks have no Lua function to call. The environment pointer and the time of its last tick
 * are static, so the instances share them.
 */
#include "script/LuaScript.h"

#include "script/FitScreenHook.h"
#include <exception>

#include "boot/RunEnv.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/lua/LuaEnv.h"
#include "engine/reflect/TypeBuilder.h"
#include "script/AnimEvtHook.h"
#include "script/InjectionPass.h"
#include "script/ScriptChunks.h"

LuaScript::LuaScript() = default;
LuaScript::~LuaScript() = default;

std::shared_ptr<engine::ScriptTable> LuaScript::GetTable() const { return scriptEnv; }

bool LuaScript::RunChunk(const engine::TextAsset& asset) {
    return ScriptChunks::Run(*luaEnv, asset.GetText(), ScriptChunks::ChunkName(asset), scriptEnv.get(), *this);
}

void LuaScript::OnCreate() {
    engine::Node* node = GetNode();
    ScriptChunks::UseChildSceneCamera(*node);
    engine::LuaEnv& env = RunEnv::GetLuaEnv();
    luaEnv = &env;
    // A script may destroy this component while it runs, and OnDestroy drops the table. `self` is
    // therefore tested after each script call, before members are used again.
    engine::Ref<LuaScript> self(this);
    try {
        scriptEnv = ScriptChunks::NewScriptTable(env);
        scriptEnv->RawSet("self", engine::Value(this));
        Inject();
        ScriptChunks::SetNodeEntries(*scriptEnv, *node);
        // An empty key is left out, so a script reading UiMdKey falls through to the globals
        // instead of getting an empty string.
        if (!uiMdKey.empty()) scriptEnv->RawSet("UiMdKey", engine::Value(uiMdKey));
    } catch (const std::exception& e) {
        engine::Log::Error(ScriptChunks::Describe(*this) + ": cannot build the script table: " + e.what());
        return;
    }
    if (!runScript) {
        engine::Log::Error(ScriptChunks::Describe(*this) + ": runScript is missing");
        return;
    }
    for (const auto& script : relationScripts) {
        if (!script) continue;
        bool ok = RunChunk(*script);
        if (!self || !ok) return;
    }
    if (cfgScript) {
        bool ok = RunChunk(*cfgScript);
        if (!self || !ok) return;
    }
    if (!runScript) return;  // an earlier script dropped it
    bool ok = RunChunk(*runScript);
    if (!self || !ok) return;
    // Looked up once, after the last chunk has run, so a later chunk can replace a function of an
    // earlier one. Reassigning "update" in the table afterwards does not change the stored handle.
    luaStart = ScriptChunks::Function(*scriptEnv, "start");
    luaUpdate = ScriptChunks::Function(*scriptEnv, "update");
    luaOnDestroy = ScriptChunks::Function(*scriptEnv, "ondestroy");
    if (auto awake = ScriptChunks::Function(*scriptEnv, "awake")) {
        bool awoke = ScriptChunks::Call(*awake, *this, "awake");
        if (!self || !awoke) return;
    }
    RunEnv::SetScriptEnv(&env);
}

void LuaScript::Inject() {
    if (!scriptEnv || !luaEnv) return;
    InjectionPass::Options options;
    options.suffixes = keys;
    options.stopAtFwLuaRun = false;
    options.dicKey = "TransformDic";
    InjectionPass::Run(*luaEnv, *scriptEnv, *GetNode(), options, injections);
}

// May be called before creation: the key then waits in uiMdKey until OnCreate copies it into the
// new table.
void LuaScript::SetUiMdKey(std::string key) {
    uiMdKey = std::move(key);
    if (scriptEnv) scriptEnv->RawSet("UiMdKey", engine::Value(uiMdKey));
}

void LuaScript::OnStart() {
    // The local copy keeps the function alive if the script destroys the component during the
    // call. The fit-screen hook is added only when the script has a "start".
    if (auto fn = luaStart) {
        AddFitScreen();
        ScriptChunks::Call(*fn, *this, "start");
    }
}

void LuaScript::OnTick() {
    const double now = engine::Time::time();
    // The time is stored before the call, so a failing update also waits for the next interval.
    // With the last update at 5.00, a tick at 5.08 is skipped, one at 5.12 runs, and the next must
    // come after 5.22.
    if (luaUpdate && now - luaUpdateTime > UpdateInterval) {
        luaUpdateTime = now;
        engine::Ref<LuaScript> self(this);
        auto fn = luaUpdate;
        ScriptChunks::Call(*fn, *this, "update");
        if (!self) return;
    }
    if (now - lastGCTime > GCInterval && luaEnv) {
        luaEnv->Tick();
        lastGCTime = now;
    }
}

void LuaScript::OnAnimEvt(std::string key) { SendAnimEvtToEventBus(key); }

void LuaScript::AddFitScreen() { AddFitScreenTo(GetNode()); }

void LuaScript::OnDestroy() {
    engine::Log::Info("Destroy Obj " + GetNode()->GetName());
    // The script's function runs first because it may still need the table and the injected nodes
    // released below.
    if (auto fn = luaOnDestroy) ScriptChunks::Call(*fn, *this, "ondestroy");
    luaStart.reset();
    luaUpdate.reset();
    luaOnDestroy.reset();
    scriptEnv.reset();
    injections.clear();
}

void LuaScript::Reflect(engine::TypeBuilder<LuaScript>& t) {
    t.Base<engine::Component>()
        .Field("runScript", &LuaScript::runScript)
        .Field("cfgScript", &LuaScript::cfgScript)
        .Field("relationScripts", &LuaScript::relationScripts)
        .Field("uiMdKey", &LuaScript::uiMdKey, "", false)
        .Method("GetTable", &LuaScript::GetTable)
        .Method("SetUiMdKey", &LuaScript::SetUiMdKey)
        .Method("OnAnimEvt", &LuaScript::OnAnimEvt)
        .Method("AddFitScreen", &LuaScript::AddFitScreen);
}

// Live reload of FwLuaRun scripts (`sprout --watch`).
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/lua/LuaEnv.h"
#include "script/FwLuaRun.h"
#include "script/FwLuaRunMgr.h"
#include "script/FwLuaRunUpdates.h"
#include "script/ScriptChunks.h"
#include "boot/RunEnv.h"

bool FwLuaRun::UsesScript(const engine::TextAsset* asset) const {
    for (const auto& script : luaScripts)
        if (asset && script.Get() == asset) return true;
    return false;
}

bool FwLuaRun::Reload() {
    engine::Ref<FwLuaRun> self(this);
    engine::LuaEnv& env = RunEnv::GetLuaEnv();
    std::shared_ptr<engine::ScriptFunction> hook = scriptEnv ? ScriptChunks::Function(*scriptEnv, "onReload") : nullptr;
    if (hook) {
        // The state stays: the scripts redefine their functions in the same table.
        for (const auto& script : luaScripts) {
            engine::TextAsset* asset = script.Get();
            if (!asset) continue;
            bool ok = ScriptChunks::Run(env, asset->GetText(), ScriptChunks::ChunkName(*asset), scriptEnv.get(), *this);
            if (!self || !ok) return false;
        }
        FwLuaRunUpdates::Instance().Remove(this);
        BindLifecycle(env);
        if (IsActiveAndEnabled() && updateFast_) {
            FwLuaRunUpdates::Instance().Add(this);
            FwLuaRunUpdates::Instance().Started(this);
        }
        // The hook as the new text defines it.
        if (auto fresh = ScriptChunks::Function(*scriptEnv, "onReload")) hook = fresh;
        bool ok = ScriptChunks::Call(*hook, *this, "onReload");
        engine::Log::Info(ScriptChunks::Describe(*this) + ": reloaded, state kept");
        return ok && self;
    }
    // A fresh start: the old table says goodbye, a new one is made and runs from the top.
    FwLuaRunUpdates::Instance().Remove(this);
    engine::Transform* transform = GetTransform();
    if (registered_ && FwLuaRunMgr::Instance().Find(transform) == this) FwLuaRunMgr::Instance().Remove(transform);
    registered_ = false;
    if (auto fn = luaOnDestroy) ScriptChunks::Call(*fn, *this, "ondestroy");
    if (!self) return false;
    DropScript();
    OnCreate();
    if (!self || !scriptEnv || !registered_) return false;
    if (IsActiveAndEnabled()) {
        OnEnable();
        if (!self) return false;
        OnStart();
        if (!self) return false;
    }
    engine::Log::Info(ScriptChunks::Describe(*this) + ": reloaded");
    return true;
}

// LuaCall: content, configuration and the environment.
#include <stdexcept>

#include "boot/LocalStorage.h"
#include "boot/Logger.h"
#include "boot/RunEnv.h"
#include "boot/Util.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/lua/LuaEnv.h"
#include "engine/net/Md5.h"
#include "engine/platform/Platform.h"
#include "script/LuaCall.h"

std::string LuaCall::GetUpdateUrl() { return RunEnv::UpdateUrl(); }

void LuaCall::StoreSetInt(const std::string& key, int i) { LocalStorage::Instance().SetInt(key, i); }

int LuaCall::StoreGetInt(const std::string& key) { return LocalStorage::Instance().GetInt(key); }

// Code that arrives while there is no script environment is dropped silently.
void LuaCall::DoLuaString(const std::string& code) {
    engine::LuaEnv* env = RunEnv::ScriptEnv();
    if (!env) return;
    env->DoString(code, "chunk");
}

// Only type 2 is a warning; other values, such as 0, 1 or 3, are logged as plain messages.
void LuaCall::DebugForLua(const std::string& log, int logType) {
    if (logType == 2)
        Logger::Warning("LuaLog", "DebugForLua", log);
    else
        Logger::Log("LuaLog", "DebugForLua", log);
}

void LuaCall::ActiveDebugPanel(bool enable) {
    // The panel is fetched anew on each call, and without one the switch has no effect.
    if (engine::Transform* panel = DebugPanel.Get()) panel->GetNode()->SetActive(enable);
}

// Hashes the bytes of the string itself, so a path passed here gives the hash of the path; md5file
// is the call that takes a file.
std::string LuaCall::md5(const std::string& source) { return engine::Md5::Hex(source); }

std::string LuaCall::md5file(const std::string& file) { return Util::md5file(file); }

void LuaCall::OpenUrl(const std::string& url) { engine::Platform::Get().OpenUrl(url); }

void LuaCall::CopyToClipboard(const std::string& content) { engine::Platform::Get().SetClipboard(content); }

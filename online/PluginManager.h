#pragma once
// Which native login plugins the platform offers, and the choice of plugin for a platform login.
// The boot reads the list once. Plugin settings may hold app secrets: logs name plugins only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "boot/Singleton.h"
#include "online/PluginConfig.h"
#include "online/UserLoginCallback.h"

class PluginManager : public Singleton<PluginManager> {
public:
    std::vector<PluginConfig> userPlugins;

    // Reads the login plugin list and logs "user = " + the list as JSON (names only).
    void LoadPlugin();
    // The plugins of kind `type`, parsed from the platform's plugin list text (a JSON object of
    // name -> settings object); an unreadable text gives none and an error line.
    std::vector<PluginConfig> LoadPlatformPlugin(const std::string& type);
    // With an empty name the first listed plugin; else the name when listed; else "".
    std::string CheckUserPluginName(const std::string& pluginName) const;

    // Starts a platform login with the chosen plugin; `callback` gets the native answer, or
    // nothing when no plugin of that name is listed.
    void Login(std::function<void(const std::optional<UserLoginCallback>&)> callback, const std::string& pluginName);
    // Clears the session, logs the platform account out when a plugin is chosen, and reports it.
    void Logout(const std::string& pluginName);

    static std::vector<PluginConfig> ParsePluginList(const std::string& text, std::string* error = nullptr);
    // The list as JSON; settings values are written as "***" unless `withValues`.
    static std::string ToJson(const std::vector<PluginConfig>& plugins, bool withValues = false);
};

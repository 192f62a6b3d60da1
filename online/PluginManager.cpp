/*
 * Turns the platform's plugin list text into PluginConfig records and uses them to choose the
 * plugin for a login or logout. LoadPlugin fills userPlugins, and CheckUserPluginName reads it for
 * both Login and Logout, so until the list is loaded no plugin can be chosen. The native work
 * itself is handed to PluginUser.
 */
#include "online/PluginManager.h"

#include <nlohmann/json.hpp>

#include "boot/Logger.h"
#include "boot/Platform.h"
#include "online/Api.h"
#include "online/PluginUser.h"
#include "online/StatisticsManager.h"

std::vector<PluginConfig> PluginManager::ParsePluginList(const std::string& text, std::string* error) {
    std::vector<PluginConfig> out;
    // ordered_json keeps the order of the text, which matters because the first plugin listed is
    // the default choice.
    nlohmann::ordered_json j;
    try {
        j = nlohmann::ordered_json::parse(text);
    } catch (const std::exception& e) {
        // Bad text is reported through error, if given, and yields an empty list; the exception
        // does not reach the caller.
        if (error) *error = std::string("not JSON: ") + e.what();
        return out;
    }
    if (!j.is_object()) {
        if (error) *error = "not a JSON object";
        return out;
    }
    for (auto& [name, settings] : j.items()) {
        PluginConfig p;
        p.Name = name;
        // A plugin whose settings are not an object is still listed, with empty Configs.
        if (settings.is_object()) {
            // Strings are stored without quotes, other values as their JSON text: 5 becomes "5"
            // and true becomes "true".
            for (auto& [k, v] : settings.items()) p.Configs[k] = v.is_string() ? v.get<std::string>() : v.dump();
        }
        out.push_back(std::move(p));
    }
    return out;
}

std::string PluginManager::ToJson(const std::vector<PluginConfig>& plugins, bool withValues) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (auto& p : plugins) {
        nlohmann::ordered_json e;
        e["Name"] = p.Name;
        nlohmann::ordered_json configs = nlohmann::ordered_json::object();
        // Keys stay readable while values are masked, so the default output can go into a log.
        for (auto& [k, v] : p.Configs) configs[k] = withValues ? v : std::string("***");
        e["Configs"] = std::move(configs);
        list.push_back(std::move(e));
    }
    return list.dump();
}

std::vector<PluginConfig> PluginManager::LoadPlatformPlugin(const std::string& type) {
    std::string text = Platform::Plugins(type);
    // An empty text means no plugins and is not logged as an error.
    if (text.empty()) return {};
    std::string error;
    auto list = ParsePluginList(text, &error);
    if (!error.empty()) Logger::Error<PluginManager>("LoadPlatformPlugin", type + ": " + error);
    return list;
}

void PluginManager::LoadPlugin() {
    userPlugins = LoadPlatformPlugin("PluginUser");
    Logger::Log<PluginManager>("LoadPlugin", "user = " + ToJson(userPlugins));
}

std::string PluginManager::CheckUserPluginName(const std::string& pluginName) const {
    // An empty result means that no plugin can be used; Login and Logout both test for it.
    if (pluginName.empty()) return userPlugins.empty() ? "" : userPlugins.front().Name;
    for (auto& p : userPlugins)
        if (p.Name == pluginName) return pluginName;
    return "";
}

void PluginManager::Login(std::function<void(const std::optional<UserLoginCallback>&)> callback,
                          const std::string& pluginName) {
    std::string name = CheckUserPluginName(pluginName);
    Logger::Log<PluginManager>("Login", name);
    if (name.empty()) {
        Logger::Error<PluginManager>("Login", "插件为空");
        // The callback runs before Login returns here, so callers must be ready for an immediate
        // answer.
        if (callback) callback(std::nullopt);
        return;
    }
    PluginUser::Instance()->Login(name, "", std::move(callback));
}

void PluginManager::Logout(const std::string& pluginName) {
    // The session is cleared first and regardless of the plugin, so an unlisted name skips only
    // the native logout. Statistics hear of the logout last.
    online::Api::Logout();
    std::string name = CheckUserPluginName(pluginName);
    if (!name.empty()) PluginUser::Instance()->Logout(name);
    if (auto* stats = StatisticsManager::Instance()) stats->Logout();
}

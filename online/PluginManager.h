#pragma once
// Which native login plugins the platform offers. The login bridge itself comes with the
// account layer; the boot reads the list once.
#include <string>
#include <vector>

#include "boot/Singleton.h"
#include "online/PluginConfig.h"

class PluginManager : public Singleton<PluginManager> {
public:
    std::vector<PluginConfig> userPlugins;

    // Reads the login plugin list and logs "user = " + the list as JSON.
    void LoadPlugin();
    // The plugins of kind `type`, parsed from the platform's plugin list text (a JSON object of
    // name -> settings object); an unreadable text gives none and an error line.
    std::vector<PluginConfig> LoadPlatformPlugin(const std::string& type);
    // With an empty name the first listed plugin; else the name when listed; else "".
    std::string CheckUserPluginName(const std::string& pluginName) const;

    static std::vector<PluginConfig> ParsePluginList(const std::string& text, std::string* error = nullptr);
    static std::string ToJson(const std::vector<PluginConfig>& plugins);
};

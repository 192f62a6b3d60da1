#pragma once
// One native plugin the platform offers: its name and its settings as text.
#include <map>
#include <string>

struct PluginConfig {
    std::string Name;
    std::map<std::string, std::string> Configs;
};

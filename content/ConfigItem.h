#pragma once
// Well-known items of the remote configuration. The key of an item is its name in lower case.
#include <string>

enum class ConfigItem : int { ResourceVersion = 0 };

std::string ConfigItemKey(ConfigItem item);

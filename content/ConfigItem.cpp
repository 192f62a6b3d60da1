/*
 * Gives a configuration item its key, or an empty string for an unlisted value.
 */
#include "content/ConfigItem.h"

std::string ConfigItemKey(ConfigItem item) {
    switch (item) {
        case ConfigItem::ResourceVersion: return "resourceversion";
    }
    return "";
}

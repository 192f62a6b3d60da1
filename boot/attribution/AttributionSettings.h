#pragma once
// The attribution account's credentials: the app token, the app secret and the start event
// token. They are settings of the build, read from the environment variables
//   SPROUT_ATTRIBUTION_APP_TOKEN, SPROUT_ATTRIBUTION_APP_SECRET ("id,n1,n2,n3,n4"),
//   SPROUT_ATTRIBUTION_START_EVENT_TOKEN
// or from a JSON settings file (the path in SPROUT_ATTRIBUTION_SETTINGS, else
// <persistent data folder>/attribution.json):
//   { "appToken": "...", "appSecret": [id, n1, n2, n3, n4], "startEventToken": "..." }
// An environment variable overrides the file. Error messages name the setting, never its value.
#include <map>
#include <optional>
#include <string>

#include "boot/attribution/AttributionTypes.h"

struct AttributionSettings {
    std::string appToken;
    AttributionSecret appSecret;
    std::string startEventToken;

    // The settings, or nullopt with `error` set when one is missing or malformed.
    static std::optional<AttributionSettings> Load(std::string& error);
    // The same from given sources: environment variables by name, and the settings file path
    // ("" when there is none).
    static std::optional<AttributionSettings> Load(const std::map<std::string, std::string>& environment,
                                                   const std::string& settingsFile, std::string& error);

    // Shapes of the credentials.
    static bool IsAppToken(const std::string& s);    // 12 lower-case letters and digits
    static bool IsEventToken(const std::string& s);  // 6 lower-case letters and digits
};

#pragma once
// The remote configuration: a flat set of text items fetched from the content network once at
// boot, per channel and application version. The last good text is kept in the key-value store
// ("RemoteConfigKey") so that a start without network can go on; the items themselves are only
// filled by a successful query. Main thread only.
#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "boot/Singleton.h"
#include "content/ConfigItem.h"
#include "engine/async/Task.h"
#include "engine/reflect/TypeRegistry.h"

class RemoteConfig : public Singleton<RemoteConfig> {
public:
    static constexpr const char* RemoteConfigKey = "RemoteConfigKey";
    using Items = std::vector<std::pair<std::string, std::optional<std::string>>>;

    // The remote configuration URL: root + "/remoteconfigs/configs/" + channel + "_" + version
    // + ".json?time=" + now. "" when no region is chosen.
    std::string QueryUrl() const;

    // Fetches the remote configuration; completes with its text, else the last good text, else
    // nothing. Called once by the boot.
    engine::Task<std::optional<std::string>> QueryAsync();
    // Fetches root + "/" + path (no time query); the text or nothing. Sets jsonData only.
    engine::Task<std::optional<std::string>> QueryAsyncWithPath(std::string path);
    // QueryAsyncWithPath, then `act` with the text (or nothing) on the main thread. For scripts.
    void LoadConfig(const std::string& path, std::function<void(std::optional<std::string>)> act);

    // The item's text; `defaultVal` when the key is absent; nothing for an item stored as null.
    std::optional<std::string> Get(const std::string& key, std::optional<std::string> defaultVal = std::nullopt) const;
    // The item converted to T (integers, floating point, bool "True"/"False", text);
    // `defaultVal` when absent, null or not convertible.
    template <class T>
    T Value(const std::string& key, T defaultVal) const {
        auto it = configItems.find(key);
        if (it == configItems.end() || !it->second) return defaultVal;
        T out{};
        return Convert(*it->second, out) ? out : defaultVal;
    }
    template <class T>
    T ConfigItem(::ConfigItem item, T defaultVal) const {
        return Value<T>(ConfigItemKey(item), std::move(defaultVal));
    }
    // The item decoded as JSON into T; nothing when absent or not decodable.
    template <class T>
    std::optional<T> Json(::ConfigItem item) const;

    const std::string& JsonData() const { return jsonData; }
    size_t ItemCount() const { return configItems.size(); }

    // Reads a remote configuration text: a JSON object of scalar values, in document order.
    // False with `error` set for anything else (not JSON, not an object, a nested value).
    static bool ParseItems(const std::string& text, Items& items, std::string& error);

    static void Register(engine::TypeRegistry& r);
    void ResetForTests();

private:
    static bool Convert(const std::string& text, std::string& out) {
        out = text;
        return true;
    }
    static bool Convert(const std::string& text, bool& out);
    static bool Convert(const std::string& text, double& out);
    static bool Convert(const std::string& text, float& out);
    template <class I>
        requires std::is_integral_v<I>
    static bool Convert(const std::string& text, I& out) {
        std::string_view s = Trim(text);
        if (!s.empty() && s.front() == '+') s.remove_prefix(1);
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && end == s.data() + s.size() && !s.empty();
    }
    static std::string_view Trim(std::string_view s);

    std::map<std::string, std::optional<std::string>> configItems;
    std::string jsonData;
};

#include <nlohmann/json.hpp>

template <class T>
std::optional<T> RemoteConfig::Json(::ConfigItem item) const {
    auto text = Get(ConfigItemKey(item));
    if (!text) return std::nullopt;
    try {
        return nlohmann::json::parse(*text).get<T>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

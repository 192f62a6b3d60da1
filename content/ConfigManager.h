#pragma once
// JSON configuration files by name. Each ships in the packaged "Config/" folder; a newer copy in
// the configuration update folder (persistent data + "/Config/") wins. The first read of a file
// starts a background download of its current copy from the content network, used from the
// next read on (in practice the next start). Texts are cached by the path they were read from.
// Main thread only.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "boot/Logger.h"
#include "boot/Singleton.h"
#include "boot/util/JsonHelper.h"

class ConfigManager : public Singleton<ConfigManager> {
public:
    static constexpr int CDNRefreshTime = 300;

    std::string ConfigUpdatePath() const;
    std::string ConfigStreamingAssetsPath() const;

    // The update copy's path when `streamingAssets` is false and it exists, else the packaged
    // path. "" (and an error line) for a name that is not a safe relative path.
    std::string GetConfigUri(const std::string& name, const std::string& ext, bool streamingAssets) const;
    std::string GetRemoteConfigUri(const std::string& fileName) const;
    std::string GetConfigUpdatePath(const std::string& fileName) const;

    // The file's text; "" when it cannot be read (cached as such for this run).
    std::string Read(const std::string& name, const std::string& ext = ".json", bool streamingAssets = false);
    // Starts the background download of the file into the update folder. Nothing happens before
    // a region is chosen.
    void CheckUpdate(const std::string& fileName);

    // The file decoded as one JSON value of type T; none for empty text or a decoding error
    // (logged with the tag "ToJson").
    template <class T>
    std::optional<T> ToJson(const std::string& name, const std::string& ext = ".json", bool streamingAssets = false) {
        try {
            std::string text = Read(name, ext, streamingAssets);
            if (text.empty()) return std::nullopt;
            return nlohmann::json::parse(text).get<T>();
        } catch (const std::exception& e) {
            Logger::Error<ConfigManager>("ToJson", std::string("Exception: ") + e.what());
            return std::nullopt;
        }
    }
    // The file (update copy preferred) as a JSON array of T; none when missing or undecodable.
    template <class T>
    std::optional<std::vector<T>> GetAll(const std::string& name, const std::string& ext = ".json") {
        return ToJson<std::vector<T>>(name, ext, false);
    }
    template <class T>
    std::optional<T> Get(const std::string& name, int32_t ID, const std::string& ext = ".json") {
        auto all = GetAll<T>(name, ext);
        if (!all) return std::nullopt;
        for (auto& item : *all)
            if (item.ID == ID) return item;
        return std::nullopt;
    }
    // ID -> record; empty when the table is missing; none (and an error line) when an ID repeats.
    template <class T>
    std::optional<std::map<int32_t, T>> ToDictionary(const std::string& name, const std::string& ext = ".json") {
        std::map<int32_t, T> out;
        auto all = GetAll<T>(name, ext);
        if (!all) return out;
        for (auto& item : *all)
            if (!out.emplace(item.ID, item).second) {
                Logger::Error<ConfigManager>("ToDictionary", name + ext + ": repeated ID " + std::to_string(item.ID));
                return std::nullopt;
            }
        return out;
    }

    const std::map<std::string, std::string>& Configs() const { return configs; }
    void ResetForTests() { configs.clear(); }

private:
    std::map<std::string, std::string> configs;
};

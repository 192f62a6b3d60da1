/*
 * Downloads a flat JSON object of settings, turns its scalars into text and merges them into
 * configItems, which Get and the typed readers look up. QueryAsync does this in steps: QueryUrl
 * gives the address, ParseItems decodes into a separate list, and the list is merged only when the
 * whole document is acceptable. The text is stored after that merge, so the fallback text is one
 * that passed both checks. QueryAsyncWithPath fetches other files from the same root and leaves
 * the items alone. The Convert overloads turn an item's text into a typed value when it is read,
 * not when it is loaded.
 */
#include "content/RemoteConfig.h"

#include <cmath>

#include "boot/LocalStorage.h"
#include "boot/Logger.h"
#include "boot/Platform.h"
#include "boot/StatisticsSink.h"
#include "boot/TimeEx.h"
#include "boot/util/StringHelper.h"
#include "content/ApiServer.h"
#include "content/WebRequestAsync.h"
#include "engine/core/PathRules.h"
#include "engine/reflect/Delegate.h"

std::string RemoteConfig::QueryUrl() const {
    // An empty root gives an empty URL, which QueryAsync takes as the sign to skip the download
    // and go to the stored text.
    const std::string root = ApiServer::GetCdnURI();
    if (root.empty()) return "";
    return StringHelper::Fmt("{0}/remoteconfigs/configs/{1}_{2}.json?time={3}", root, Platform::Channel(), Platform::ClientVersion(),
                             TimeEx::Now());
}

// Each scalar becomes text in a form the Convert overloads can read back. Items is filled in
// document order and is left empty on failure, so a caller can't pick up half a document.
bool RemoteConfig::ParseItems(const std::string& text, Items& items, std::string& error) {
    items.clear();
    // The last argument turns parser exceptions off; text that isn't JSON comes back as a
    // discarded value instead, which the next check catches.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "remote configuration is not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = "remote configuration is not a JSON object";
        return false;
    }
    for (auto& [key, value] : doc.items()) {
        std::optional<std::string> textValue;
        switch (value.type()) {
            case nlohmann::ordered_json::value_t::string: textValue = value.get<std::string>(); break;
            case nlohmann::ordered_json::value_t::boolean: textValue = value.get<bool>() ? "True" : "False"; break;
            case nlohmann::ordered_json::value_t::number_integer: textValue = std::to_string(value.get<int64_t>()); break;
            // The JSON library reports integers without a minus sign as unsigned, so 5 arrives
            // here and -5 in the case above. Reading this one as int64_t would spoil values above
            // 9223372036854775807.
            case nlohmann::ordered_json::value_t::number_unsigned: textValue = std::to_string(value.get<uint64_t>()); break;
            case nlohmann::ordered_json::value_t::number_float: textValue = StringHelper::Text(value.get<double>()); break;
            // A null leaves textValue empty but the item is still added, so the key counts as
            // present without a text.
            case nlohmann::ordered_json::value_t::null: break;
            default:
                error = "remote configuration item '" + key + "' is not a scalar";
                items.clear();
                return false;
        }
        items.emplace_back(key, std::move(textValue));
    }
    return true;
}

engine::Task<std::optional<std::string>> RemoteConfig::QueryAsync() {
    const std::string url = QueryUrl();
    Logger::Warning<RemoteConfig>("Query", url);
    // Without a region there is no root, so there is nothing to fetch (a bare path would be
    // read as a local file).
    std::optional<WebResponse> body;
    if (!url.empty()) {
        auto download = WebRequestAsync::Get(url);
        body = co_await std::move(download);
    }
    // An answer that arrived isn't yet a good one: it must parse and must not bring a key that
    // configItems already holds. A second query with the same keys is therefore refused as a whole
    // and ends with the stored text.
    if (body) {
        jsonData = body->Text();
        Items items;
        std::string error;
        bool ok = ParseItems(jsonData, items, error);
        if (ok)
            for (auto& [key, value] : items)
                if (configItems.count(key)) {
                    ok = false;
                    error = "remote configuration item '" + key + "' is already present";
                    break;
                }
        if (ok) {
            // All or nothing: a failed document leaves the items as they were.
            for (auto& [key, value] : items) configItems.emplace(key, std::move(value));
            LocalStorage::Instance().SetString(RemoteConfigKey, jsonData);
            co_return jsonData;
        }
        Logger::Error<RemoteConfig>("Query", error);
        StatisticsSink::Current().Error("RemoteConfig", error);
    }
    // Reached when there was no URL, the download failed or the document was refused. HasKey tells
    // "nothing was ever stored" apart from a stored text.
    if (!LocalStorage::Instance().HasKey(RemoteConfigKey)) co_return std::nullopt;
    co_return LocalStorage::Instance().GetString(RemoteConfigKey, "");
}

engine::Task<std::optional<std::string>> RemoteConfig::QueryAsyncWithPath(std::string path) {
    const std::string root = ApiServer::GetCdnURI();
    // "/remoteconfigs/..." as content writes it is relative to the root, like "remoteconfigs/...".
    std::string_view relative(path);
    if (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
    auto clean = engine::CleanRelativePath(relative);
    // A missing root ends quietly, while a refused path is logged, since it comes from the caller.
    if (root.empty() || !clean) {
        if (!clean) Logger::Error<RemoteConfig>("QueryAsyncWithPath", "refused path: " + path);
        co_return std::nullopt;
    }
    auto download = WebRequestAsync::Get(root + "/" + *clean);
    std::optional<WebResponse> body = co_await std::move(download);
    if (!body) co_return std::nullopt;
    // From here on JsonData() gives this file's text, while Get and Value still answer from the
    // items of the last successful query.
    jsonData = body->Text();
    co_return jsonData;
}

void RemoteConfig::LoadConfig(const std::string& path, std::function<void(std::optional<std::string>)> act) {
    // The callback is copied into the continuation because the download can outlast this call. It
    // also runs, with nothing, when the path was refused.
    QueryAsyncWithPath(path).Then([act](const std::optional<std::string>& text) {
        if (act) act(text);
    });
}

std::optional<std::string> RemoteConfig::Get(const std::string& key, std::optional<std::string> defaultVal) const {
    auto it = configItems.find(key);
    // For an item stored as null, it->second is itself empty, so the caller gets nothing rather
    // than defaultVal.
    return it == configItems.end() ? defaultVal : it->second;
}

// Removes spaces and tabs only; a line break stays and makes the conversion fail. The result
// points into the caller's text and is valid only as long as that text is.
std::string_view RemoteConfig::Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Accepts the two words in any letter case, so " True" becomes "true" and gives true. A JSON
// number 1 is stored as "1" and doesn't convert, which leaves Value with its default.
bool RemoteConfig::Convert(const std::string& text, bool& out) {
    std::string s(Trim(text));
    // std::tolower is undefined for negative values, so a char above 127 must go through unsigned
    // char first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "true") return out = true, true;
    if (s == "false") return out = false, true;
    return false;
}

bool RemoteConfig::Convert(const std::string& text, double& out) {
    std::string_view s = Trim(text);
    // std::from_chars doesn't accept a leading plus sign, so it is taken off by hand.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be used up: "12px" stops at "p" and is refused, although out already
    // holds 12, so callers must ignore out on false. The finite check is needed because from_chars
    // also reads "inf" and "nan".
    return ec == std::errc() && end == s.data() + s.size() && !s.empty() && std::isfinite(out);
}

bool RemoteConfig::Convert(const std::string& text, float& out) {
    double d = 0;
    // The limit lies just under the largest float, so the cast below can't leave the float range;
    // 1e39 is a fine double but is refused here.
    if (!Convert(text, d) || std::fabs(d) > 3.4e38) return false;
    out = static_cast<float>(d);
    return true;
}

void RemoteConfig::ResetForTests() {
    configItems.clear();
    jsonData.clear();
}

void RemoteConfig::Register(engine::TypeRegistry& r) {
    r.Static("RemoteConfig")
        .StaticMethod("Get", [](const std::string& key, std::string defaultVal) {
            // An absent key gives defaultVal, while an item stored as null gives "", since this
            // binding has no way to return nothing.
            return Instance().Get(key, defaultVal).value_or("");
        })
        .StaticMethod("LoadConfig", [](const std::string& path, engine::Delegate<std::string> act) {
            Instance().LoadConfig(path, [act](std::optional<std::string> text) {
                if (act) act(text.value_or(""));
            });
        });
}

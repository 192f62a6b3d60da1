/*
 * Gathers the attribution credentials from a JSON file and environment variables, and yields them
 * only when the app token, secret and start event token are all present and well formed.
 * Load(error) reads the process environment and chooses the file path, then passes both to the
 * other overload, which merges and checks them. The file is read first, so the variables override
 * it value by value. Failure is nullopt with the reasons in `error`.
 */
#include "boot/attribution/AttributionSettings.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"

namespace {

constexpr const char* kTokenVar = "SPROUT_ATTRIBUTION_APP_TOKEN";
constexpr const char* kSecretVar = "SPROUT_ATTRIBUTION_APP_SECRET";
constexpr const char* kEventVar = "SPROUT_ATTRIBUTION_START_EVENT_TOKEN";
constexpr const char* kFileVar = "SPROUT_ATTRIBUTION_SETTINGS";

bool LowerAlnum(const std::string& s, size_t length) {
    if (s.size() != length) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Accepts spaces around the number but nothing else: "12x" fails because from_chars stops before
// the end of the text. A value too large for the type of `out` fails through ec.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "id,n1,n2,n3,n4"
bool ParseSecret(const std::string& text, AttributionSecret& out) {
    std::vector<std::string_view> parts;
    std::string_view rest(text);
    while (true) {
        size_t comma = rest.find(',');
        parts.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // Empty fields count as parts, so "1,2,3,4," has five and fails on the last one. On failure
    // `out` may be partly filled, so callers must drop it.
    if (parts.size() != 5 || !ParseNumber(parts[0], out.secretId)) return false;
    for (size_t i = 0; i < 4; ++i)
        if (!ParseNumber(parts[i + 1], out.info[i])) return false;
    return true;
}

bool SecretFromJson(const nlohmann::json& j, AttributionSecret& out) {
    // The secret may be one string in the comma form or an array of five integers.
    if (j.is_string()) return ParseSecret(j.get<std::string>(), out);
    if (!j.is_array() || j.size() != 5) return false;
    for (const auto& e : j)
        if (!e.is_number_integer()) return false;
    out.secretId = j[0].get<int64_t>();
    for (size_t i = 0; i < 4; ++i) {
        int64_t v = j[i + 1].get<int64_t>();
        // The range is checked in 64 bits before the cast, which would otherwise wrap: 4294967296
        // would become 0.
        if (v < 0 || v > 0xFFFFFFFFll) return false;
        out.info[i] = static_cast<uint32_t>(v);
    }
    return true;
}

}  // namespace

bool AttributionSettings::IsAppToken(const std::string& s) { return LowerAlnum(s, 12); }
bool AttributionSettings::IsEventToken(const std::string& s) { return LowerAlnum(s, 6); }

std::optional<AttributionSettings> AttributionSettings::Load(std::string& error) {
    std::map<std::string, std::string> environment;
    for (const char* name : {kTokenVar, kSecretVar, kEventVar})
        if (const char* v = std::getenv(name)) environment[name] = v;
    std::string file;
    // A variable that is set but empty gives an empty path, so no file is read, not even the
    // default one.
    if (const char* v = std::getenv(kFileVar)) file = v;
    else if (!engine::Application::PersistentDataPath().empty())
        file = engine::Application::PersistentDataPath() + "/attribution.json";
    return Load(environment, file, error);
}

std::optional<AttributionSettings> AttributionSettings::Load(const std::map<std::string, std::string>& environment,
                                                             const std::string& settingsFile, std::string& error) {
    std::optional<std::string> token, secretText, event;
    std::optional<AttributionSecret> secret;
    bool secretMalformed = false;
    if (!settingsFile.empty()) {
        std::ifstream in(settingsFile, std::ios::binary);
        // A file that cannot be opened is not an error in itself; the variables may still supply
        // everything.
        if (in) {
            std::stringstream text;
            text << in.rdbuf();
            // With exceptions turned off, malformed text yields a discarded value, which is not an
            // object and so ends in the error below.
            nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
            if (!j.is_object()) {
                error = "attribution settings: " + settingsFile + " is not a JSON object";
                return std::nullopt;
            }
            if (j.contains("appToken") && j["appToken"].is_string()) token = j["appToken"].get<std::string>();
            if (j.contains("startEventToken") && j["startEventToken"].is_string())
                event = j["startEventToken"].get<std::string>();
            if (j.contains("appSecret")) {
                AttributionSecret s;
                if (SecretFromJson(j["appSecret"], s)) secret = s;
                else secretMalformed = true;
            }
        }
    }
    auto var = [&](const char* name) -> std::optional<std::string> {
        auto it = environment.find(name);
        // An empty variable counts as unset and leaves the file's value in place.
        if (it == environment.end() || it->second.empty()) return std::nullopt;
        return it->second;
    };
    if (auto v = var(kTokenVar)) token = v;
    if (auto v = var(kEventVar)) event = v;
    if (auto v = var(kSecretVar)) {
        AttributionSecret s;
        // The variable replaces the file's verdict as well as its value: a good one clears an
        // earlier malformed mark, and a bad one discards a good secret from the file.
        secretMalformed = !ParseSecret(*v, s);
        if (!secretMalformed) secret = s;
        else secret.reset();
    }
    // Problems are collected rather than returned one at a time, so a single message names each
    // value that needs attention.
    std::vector<std::string> problems;
    if (!token) problems.push_back("the app token is missing");
    else if (!IsAppToken(*token)) problems.push_back("the app token is not 12 lower-case letters and digits");
    if (secretMalformed) problems.push_back("the app secret is not a secret id and four 32-bit numbers");
    else if (!secret) problems.push_back("the app secret is missing");
    if (!event) problems.push_back("the start event token is missing");
    else if (!IsEventToken(*event)) problems.push_back("the start event token is not 6 lower-case letters and digits");
    if (!problems.empty()) {
        error = "attribution settings: ";
        for (size_t i = 0; i < problems.size(); ++i) error += (i ? "; " : "") + problems[i];
        return std::nullopt;
    }
    // An empty problem list means that all three optionals hold a value, which the dereferences
    // here rely on.
    return AttributionSettings{*token, *secret, *event};
}

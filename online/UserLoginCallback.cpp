/*
 * Converts the login result between JSON text and the struct, tolerating bad fields when reading.
 */
#include "online/UserLoginCallback.h"

#include <nlohmann/json.hpp>

std::optional<UserLoginCallback> UserLoginCallback::Parse(const std::string& json) {
    // With exceptions turned off, malformed text yields a discarded value, which the object test
    // below rejects too.
    auto j = nlohmann::ordered_json::parse(json, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    UserLoginCallback r;
    if (auto it = j.find("code"); it != j.end() && it->is_number_integer()) {
        int64_t v = it->get<int64_t>();
        // A code outside the 32-bit range leaves the default 0 instead of being cut to fit.
        if (v >= INT32_MIN && v <= INT32_MAX) r.code = static_cast<int32_t>(v);
    }
    auto text = [&](const char* key, std::string& out) {
        if (auto it = j.find(key); it != j.end() && it->is_string()) out = it->get<std::string>();
    };
    text("openid", r.openid);
    text("unionid", r.unionid);
    text("data", r.data);
    return r;
}

std::string UserLoginCallback::ToJson() const {
    nlohmann::ordered_json j;
    j["code"] = code;
    j["openid"] = openid;
    j["unionid"] = unionid;
    j["data"] = data;
    return j.dump();
}

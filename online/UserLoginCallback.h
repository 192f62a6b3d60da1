#pragma once
// The native login result, delivered as JSON text with exactly these keys.
#include <cstdint>
#include <optional>
#include <string>

struct UserLoginCallback {
    int32_t code = 0;
    std::string openid;
    std::string unionid;
    std::string data;

    // Nothing when `json` is not a JSON object; missing or mistyped keys keep their defaults.
    static std::optional<UserLoginCallback> Parse(const std::string& json);
    std::string ToJson() const;
};

#pragma once
// Signing in to the API server. Clears the session, sends a LoginRequest with the device's facts,
// keeps the session of a successful reply and reports the login (and a first-day registration)
// to statistics before the caller hears of it.
#include <functional>
#include <optional>
#include <string>

#include "online/ApiRecords.h"

class Login {
public:
    static constexpr const char* API = "userlogin";
    using Callback = std::function<void(int32_t code, const std::optional<online::LoginResponse>& reply)>;

    static void Call(int32_t loginType, const std::string& openId, const std::string& unionId, const std::string& data,
                     int32_t register_, const std::string& password, Callback callback);
    // The request as Call sends it (before the envelope stamps the session).
    static online::LoginRequest Build(int32_t loginType, const std::string& openId, const std::string& unionId,
                                      const std::string& data, int32_t register_, const std::string& password);
};

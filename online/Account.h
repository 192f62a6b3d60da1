#pragma once
// Verification codes by mail and text message, and the password reset. The result code is the
// answer; the replies carry no fields.
#include <functional>
#include <optional>
#include <string>

#include "online/ApiRecords.h"

class Account {
public:
    static constexpr const char* API = "userlogin";
    using Callback = std::function<void(int32_t code, const std::optional<online::EmptyResponse>& reply)>;

    static void MailCode(int32_t loginType, const std::string& openId, Callback callback);
    static void PhoneCode(int32_t loginType, const std::string& openId, Callback callback);
    static void CheckMailCode(int32_t loginType, const std::string& openId, int32_t mailcode, Callback callback);
    static void ResetAccount(int32_t loginType, const std::string& openId, int32_t mailcode, const std::string& password,
                             Callback callback);
};

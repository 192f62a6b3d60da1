/*
 * Performs a sign-in in two halves around one asynchronous API call. Call first resets the shared
 * session fields of online::Api, then sends the record that Build assembles from the arguments,
 * the boot platform and DeviceFacts. The reply handler fills those fields again on success,
 * reports to statistics and lastly runs the caller's callback, which can therefore already rely on
 * the new session.
 */
#include "online/Login.h"

#include "boot/Platform.h"
#include "engine/core/Application.h"
#include "online/Api.h"
#include "online/DeviceFacts.h"
#include "online/StatisticsManager.h"


online::LoginRequest Login::Build(int32_t loginType, const std::string& openId, const std::string& unionId,
                          const std::string& data, int32_t register_, const std::string& password) {
    online::LoginRequest r;
    r.logintype = loginType;
    r.openid = openId;
    r.unionid = unionId;
    r.logindata = data;
    // The account is the device id whatever the login type; the user's identity travels in openid
    // and unionid.
    r.account = Platform::DeviceId();
    r.register_ = register_;
    r.password = password;
    r.gameid = Platform::GameId();
    r.channel = Platform::Channel();
    r.clientversion = Platform::ClientVersion();
    r.country = DeviceFacts::Country();
    r.language = DeviceFacts::Language();
    r.devicename = DeviceFacts::DeviceName();
    r.devicemodel = DeviceFacts::DeviceModel();
    r.devicetype = DeviceFacts::DeviceType();
    return r;
}

void Login::Call(int32_t loginType, const std::string& openId, const std::string& unionId, const std::string& data,
                 int32_t register_, const std::string& password, Callback callback) {
    // The request goes out without a session.
    online::Api::UID = 0;
    // Only a successful reply writes a session again, so a failed login does not leave the
    // previous one in place.
    online::Api::SESSION.clear();
    online::Api::LOGINTYPE = static_cast<LoginType>(loginType);
    online::LoginRequest request = Build(loginType, openId, unionId, data, register_, password);
    online::Api::Instance()->Call<online::LoginResponse>(
        API, request,
        [callback = std::move(callback)](int32_t code, const std::optional<online::LoginResponse>& reply) {
            auto* stats = StatisticsManager::Instance();
            // Code 0 alone is not enough: without a decoded reply there is no session to store.
            if (code == 0 && reply) {
                online::Api::UID = reply->uid;
                online::Api::OPENID = reply->openid;
                online::Api::SESSION = reply->session;
                // Both counters at 1 mark the first login of the first day. The registration goes
                // out before the login event and needs the UID stored above.
                if (reply->days == 1 && reply->daylogintimes == 1 && stats) stats->RegisterUser(online::Api::UID);
            }
            // Failed logins are reported too, with their code.
            if (stats) stats->Login(code);
            if (callback) callback(code, reply);
        },
        15);
}

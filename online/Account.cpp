/*
 * Builds one request per account operation and sends them all through a shared helper to the same
 * API name. The request's type selects the command; the functions add only the fields special to
 * their operation, and the outcome arrives later through the callback.
 */
#include "online/Account.h"

#include "boot/Platform.h"
#include "online/Api.h"


namespace {

// A template, because the account fields are set on the concrete request type. The request may be
// a local of the caller: Call turns it into JSON text before returning. These account fields are
// set apart from the session's own login type, which Call stamps.
template <class R>
void SendAccountRequest(R& r, int32_t loginType, const std::string& openId, Account::Callback callback) {
    r.accountLoginType = loginType;
    r.openid = openId;
    r.accountGameId = Platform::GameId();
    r.accountChannel = Platform::Channel();
    online::Api::Instance()->Call<online::EmptyResponse>(Account::API, r, std::move(callback), 15);
}

}  // namespace

void Account::MailCode(int32_t loginType, const std::string& openId, Callback callback) {
    online::MailCodeRequest r;
    SendAccountRequest(r, loginType, openId, std::move(callback));
}

void Account::PhoneCode(int32_t loginType, const std::string& openId, Callback callback) {
    online::PhoneCodeRequest r;
    SendAccountRequest(r, loginType, openId, std::move(callback));
}

void Account::CheckMailCode(int32_t loginType, const std::string& openId, int32_t mailcode, Callback callback) {
    online::CheckMailCodeRequest r;
    r.mailcode = mailcode;
    SendAccountRequest(r, loginType, openId, std::move(callback));
}

void Account::ResetAccount(int32_t loginType, const std::string& openId, int32_t mailcode, const std::string& password,
                           Callback callback) {
    online::ResetAccountRequest r;
    r.mailcode = mailcode;
    r.password = password;
    SendAccountRequest(r, loginType, openId, std::move(callback));
}

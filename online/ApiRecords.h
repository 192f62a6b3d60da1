#pragma once
// The request and reply records of the account, role and remote-data operations. Requests
// extend RequestBase (its keys are sent too); replies decode from the reply message body, with
// missing or mistyped keys keeping their defaults, and write themselves back as JSON with their
// field names for scripts.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "online/ApiTypes.h"

namespace online {

// ---- requests ----

struct LoginRequest : RequestBase {
    // `logintype`, `gameid`, `channel` and `clientversion` are the base keys.
    std::string openid, unionid, logindata, account, name, icon, country, language, devicename, devicemodel,
        devicetype, password;
    int32_t register_ = 0;  // "register"
    LoginRequest() : RequestBase(ApiCmd::LOGIN_CS) {}

protected:
    void WriteFields(Json& j) const override;
};

struct CreateRoleRequest : RequestBase {
    int32_t currentroleid = 0;
    int32_t changecurrentrole = 0;
    CreateRoleRequest() : RequestBase(ApiCmd::CREATEROLE_CS) {}

protected:
    void WriteFields(Json& j) const override;
};

struct ChangeRoleRequest : RequestBase {
    int32_t roleid = 0;
    int32_t currentroleid = 0;
    ChangeRoleRequest() : RequestBase(ApiCmd::CHANGEROLE_CS) {}

protected:
    void WriteFields(Json& j) const override;
};

struct DeleteRoleRequest : RequestBase {
    int32_t roleid = 0;
    DeleteRoleRequest() : RequestBase(ApiCmd::DELETEROLE_CS) {}

protected:
    void WriteFields(Json& j) const override;
};

// The verification-code requests: `logintype`, `gameid`, `channel` of their own (written over the
// base keys), the account's `openid`, and for some a code and a password.
struct AccountRequest : RequestBase {
    int32_t accountLoginType = 0;
    std::string openid;
    int32_t accountGameId = 0;
    std::string accountChannel;
    std::optional<int32_t> mailcode;
    std::optional<std::string> password;
    explicit AccountRequest(ApiCmd c) : RequestBase(c) {}

protected:
    void WriteFields(Json& j) const override;
};
struct MailCodeRequest : AccountRequest {
    MailCodeRequest() : AccountRequest(ApiCmd::REQUESTMAILCODE_CS) {}
};
struct ResetAccountRequest : AccountRequest {
    ResetAccountRequest() : AccountRequest(ApiCmd::RESETACCOUNTPW_CS) {}
};
struct CheckMailCodeRequest : AccountRequest {
    CheckMailCodeRequest() : AccountRequest(ApiCmd::CHECKMAILCODE_CS) {}
};
struct PhoneCodeRequest : AccountRequest {
    PhoneCodeRequest() : AccountRequest(ApiCmd::REQUESTPHONECODE_CS) {}
};

struct QueryRemoteDataRequest : RequestBase {
    int32_t roleid = 0;
    std::string localdataversion;
    QueryRemoteDataRequest() : RequestBase(ApiCmd::QUERYREMOTEDATA_CS) {}

protected:
    void WriteFields(Json& j) const override;
};

struct CommitRemoteDataRequest : RequestBase {
    int32_t roleid = 0;
    std::string localdataversion, currentdataversion, data;
    CommitRemoteDataRequest() : RequestBase(ApiCmd::COMMITREMOTEDATA_CS) {}

protected:
    void WriteFields(Json& j) const override;
};

// ---- replies ----

struct RoleInfo {
    int32_t roleid = 0;
    std::string dataversion;
};

struct LoginResponse {
    int32_t uid = 0, logintype = 0;
    std::string openid, session;
    int32_t days = 0, daylogintimes = 0, time = 0, roleid = 0;
    std::string dataversion;
    std::vector<RoleInfo> roles;
    static std::optional<LoginResponse> FromJson(const Json& j);
    Json ToJson() const;
};

struct CreateRoleResponse {
    int32_t roleid = 0, currentroleid = 0;
    static std::optional<CreateRoleResponse> FromJson(const Json& j);
    Json ToJson() const;
};

struct ChangeRoleResponse {
    int32_t currentroleid = 0;
    static std::optional<ChangeRoleResponse> FromJson(const Json& j);
    Json ToJson() const;
};

struct DeleteRoleResponse {
    int32_t currentroleid = 0;
    static std::optional<DeleteRoleResponse> FromJson(const Json& j);
    Json ToJson() const;
};

// The code requests answer with their result code only.
struct EmptyResponse {
    static std::optional<EmptyResponse> FromJson(const Json& j);
    Json ToJson() const { return Json::object(); }
};
using MailCodeResponse = EmptyResponse;
using ResetAccountResponse = EmptyResponse;
using CheckMailCodeResponse = EmptyResponse;
using PhoneCodeResponse = EmptyResponse;

struct RemoteDataResponse {
    int32_t roleid = 0;
    std::string dataversion, data;
    static std::optional<RemoteDataResponse> FromJson(const Json& j);
    Json ToJson() const;
};
using QueryRemoteDataResponse = RemoteDataResponse;
using CommitRemoteDataResponse = RemoteDataResponse;

}  // namespace online

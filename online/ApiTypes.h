#pragma once
// The value types of the API envelope: result codes, server codes, command numbers, login kinds,
// the request base every request record extends, and the reply package with its messages.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/TypeRegistry.h"

namespace online {

using Json = nlohmann::ordered_json;

// The result every API call gives its caller; non-zero server codes pass through unchanged.
enum class ApiCode : int32_t { Success = 0, Exception = 100000001, Error = 100000002 };

// Result codes the server sends.
enum class ErrCode : int32_t {
    SUCCESS = 0,
    SESSION = -10,
    EXCEPTION = -100,
    PARAMS_ERROR = -200,
    NO_RESPONSE = -300,
    SYSTEM_ERROR = -400
};

// Command numbers: a request "..._CS" is answered by the "..._SC" that follows it.
enum class ApiCmd : int32_t {
    LOGIN_CS = 100,
    LOGIN_SC = 101,
    CREATEROLE_CS = 102,
    CREATEROLE_SC = 103,
    CHANGEROLE_CS = 104,
    CHANGEROLE_SC = 105,
    DELETEROLE_CS = 106,
    DELETEROLE_SC = 107,
    REQUESTMAILCODE_CS = 200,
    REQUESTMAILCODE_SC = 201,
    RESETACCOUNTPW_CS = 202,
    RESETACCOUNTPW_SC = 203,
    CHECKMAILCODE_CS = 204,
    CHECKMAILCODE_SC = 205,
    REQUESTPHONECODE_CS = 206,
    REQUESTPHONECODE_SC = 207,
    QUERYREMOTEDATA_CS = 1000,
    QUERYREMOTEDATA_SC = 1001,
    COMMITREMOTEDATA_CS = 1002,
    COMMITREMOTEDATA_SC = 1003,
};

// The enum name of a command ("LOGIN_SC"); the number as text for one that has no name.
std::string ApiCmdName(int32_t cmd);

}  // namespace online

enum class LoginType : int32_t { Guest = 0, Mail = 1, Google = 2, Apple = 3, Huawei = 4, Phone = 5 };

// The enum name of a login kind in lower case ("guest", "google"); "" for an unknown value.
std::string LoginTypeName(int32_t type);

namespace online {

// The base of every request record. The envelope fills the session and client keys; the record's
// constructor sets `cmd`. Records add their own keys in WriteFields.
struct RequestBase {
    int32_t uid = 0;
    std::string session;
    ApiCmd cmd = ApiCmd::LOGIN_CS;
    int32_t logintype = 0;
    int32_t gameid = 0;
    std::string channel;
    std::string clientversion;

    explicit RequestBase(ApiCmd c) : cmd(c) {}
    virtual ~RequestBase() = default;
    // The request as one JSON object: the base keys, then the record's; a key the record repeats
    // is written once with the same value.
    Json ToJson() const;

protected:
    virtual void WriteFields(Json& j) const {}
};

// One message of a reply package.
struct ApiMessage {
    int32_t cmd = 0;
    int32_t code = 0;
    std::string body;
    // Nothing when `text` is not a JSON object with a numeric "cmd".
    static std::optional<ApiMessage> Parse(const std::string& text);
};

// The body of every reply: a count and the JSON texts of its messages.
struct ApiPackage {
    int32_t Count = 0;
    std::vector<std::string> Data;
    // Nothing when `text` is not a JSON object with a numeric "Count" and a "Data" list of texts.
    static std::optional<ApiPackage> Parse(const std::string& text);
};

void RegisterApiTypes(engine::TypeRegistry& r);

}  // namespace online

/*
 * Reads and writes the envelope around API calls and gives scripts its enum values. Outgoing,
 * RequestBase::ToJson lays down the shared keys and lets the record add its own. Incoming,
 * ApiPackage::Parse splits a reply into message texts, and ApiMessage::Parse takes one such text
 * apart into command, code and a body that is still text. Neither parser throws on malformed JSON;
 * they return nothing.
 */
#include "online/ApiTypes.h"

#include <array>
#include <utility>

namespace online {
namespace {

// Serves both ApiCmdName and the script enum, and has to be kept in step with ApiCmd by hand. The
// size must equal the number of entries: a spare slot would hold a null name, from which no
// std::string can be built.
constexpr std::array<std::pair<int32_t, const char*>, 20> kApiCmdNames{{
    {100, "LOGIN_CS"},          {101, "LOGIN_SC"},          {102, "CREATEROLE_CS"},       {103, "CREATEROLE_SC"},
    {104, "CHANGEROLE_CS"},     {105, "CHANGEROLE_SC"},     {106, "DELETEROLE_CS"},       {107, "DELETEROLE_SC"},
    {200, "REQUESTMAILCODE_CS"}, {201, "REQUESTMAILCODE_SC"}, {202, "RESETACCOUNTPW_CS"},  {203, "RESETACCOUNTPW_SC"},
    {204, "CHECKMAILCODE_CS"},  {205, "CHECKMAILCODE_SC"},  {206, "REQUESTPHONECODE_CS"}, {207, "REQUESTPHONECODE_SC"},
    {1000, "QUERYREMOTEDATA_CS"}, {1001, "QUERYREMOTEDATA_SC"}, {1002, "COMMITREMOTEDATA_CS"}, {1003, "COMMITREMOTEDATA_SC"},
}};

std::optional<int32_t> JsonInt32(const Json& j) {
    if (!j.is_number_integer()) return std::nullopt;
    // The library stores parsed non-negative integers as unsigned. They are compared as such
    // because 18446744073709551615 read as int64 would become -1 and pass the range test.
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(INT32_MAX)) return std::nullopt;
        return static_cast<int32_t>(v);
    }
    auto v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}

// With exceptions turned off, bad text gives a discarded value, which fails the is_object test the
// callers make next.
Json ParseOrNull(const std::string& text) { return Json::parse(text, nullptr, false); }

}  // namespace

std::string ApiCmdName(int32_t cmd) {
    for (auto& [value, name] : kApiCmdNames)
        if (value == cmd) return name;
    return std::to_string(cmd);
}

Json RequestBase::ToJson() const {
    Json j;
    j["uid"] = uid;
    j["session"] = session;
    j["cmd"] = static_cast<int32_t>(cmd);
    j["logintype"] = logintype;
    j["gameid"] = gameid;
    j["channel"] = channel;
    j["clientversion"] = clientversion;
    // Must come last, so that a record's value replaces the base one: an AccountRequest with
    // accountLoginType 1 sends 1 even if the base logintype is 0. The ordered JSON type keeps the
    // key in its first position.
    WriteFields(j);
    return j;
}

std::optional<ApiMessage> ApiMessage::Parse(const std::string& text) {
    Json j = ParseOrNull(text);
    if (!j.is_object()) return std::nullopt;
    ApiMessage m;
    auto cmd = j.contains("cmd") ? JsonInt32(j["cmd"]) : std::nullopt;
    if (!cmd) return std::nullopt;
    m.cmd = *cmd;
    // A missing code means 0, but one that is present and not an int32, null included, rejects the
    // whole message.
    if (j.contains("code")) {
        auto code = JsonInt32(j["code"]);
        if (!code) return std::nullopt;
        m.code = *code;
    }
    if (j.contains("body")) {
        if (j["body"].is_string())
            m.body = j["body"].get<std::string>();
        else if (!j["body"].is_null())
            return std::nullopt;
    }
    return m;
}

std::optional<ApiPackage> ApiPackage::Parse(const std::string& text) {
    Json j = ParseOrNull(text);
    if (!j.is_object()) return std::nullopt;
    ApiPackage p;
    auto count = j.contains("Count") ? JsonInt32(j["Count"]) : std::nullopt;
    if (!count) return std::nullopt;
    p.Count = *count;
    if (j.contains("Data") && !j["Data"].is_null()) {
        if (!j["Data"].is_array()) return std::nullopt;
        // An entry that is not a text becomes an empty string, so the others keep their positions:
        // ["a",5,"b"] gives "a", "" and "b". Count is not compared with the length of the list.
        for (auto& e : j["Data"]) p.Data.push_back(e.is_string() ? e.get<std::string>() : std::string());
    }
    return p;
}

// The command names come from the table, but the other three enums are spelled out again here, so
// a change to ApiCode, ErrCode or LoginType has to be repeated in this method.
void RegisterApiTypes(engine::TypeRegistry& r) {
    std::vector<std::pair<std::string, int64_t>> cmds;
    for (auto& [value, name] : kApiCmdNames) cmds.emplace_back(name, value);
    r.Enum("ApiCmd", std::move(cmds));
    r.Enum("ApiCode", {{"Success", 0}, {"Exception", 100000001}, {"Error", 100000002}});
    r.Enum("ErrCode", {{"SUCCESS", 0},
                       {"SESSION", -10},
                       {"EXCEPTION", -100},
                       {"PARAMS_ERROR", -200},
                       {"NO_RESPONSE", -300},
                       {"SYSTEM_ERROR", -400}});
    r.Enum("LoginType", {{"Guest", 0}, {"Mail", 1}, {"Google", 2}, {"Apple", 3}, {"Huawei", 4}, {"Phone", 5}});
}

}  // namespace online

// The numbers are the LoginType values. Api::CallLogin passes the result to the plugin manager, so
// kind 2 asks for "google".
std::string LoginTypeName(int32_t type) {
    switch (type) {
        case 0: return "guest";
        case 1: return "mail";
        case 2: return "google";
        case 3: return "apple";
        case 4: return "huawei";
        case 5: return "phone";
        default: return "";
    }
}

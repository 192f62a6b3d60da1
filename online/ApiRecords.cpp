/*
 * Converts the request records to JSON and the replies from JSON and back. RequestBase::ToJson
 * writes the shared keys and then calls a record's WriteFields, which adds its own keys or
 * replaces shared ones. In the other direction, FromJson refuses anything but an object and then
 * fills a default record key by key through ReadInt and ReadText. ToJson writes that record out
 * again under the same key names, which is the form scripts receive, so a key renamed on one side
 * has to be renamed on the other.
 */
#include "online/ApiRecords.h"

namespace online {
namespace {

// Leaves out untouched when the key is missing or holds something else, so the field's default
// survives. A number written as 5.0 is a float to the JSON library and is ignored as well.
void ReadInt(const Json& j, const char* key, int32_t& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return;
    // Read as 64 bits first, so that 3000000000 is seen not to fit and is dropped instead of being
    // cut to a wrong int32.
    int64_t v = it->get<int64_t>();
    if (v >= INT32_MIN && v <= INT32_MAX) out = static_cast<int32_t>(v);
}

void ReadText(const Json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_string()) out = it->get<std::string>();
}

}  // namespace

void LoginRequest::WriteFields(Json& j) const {
    j["logintype"] = logintype;
    j["openid"] = openid;
    j["unionid"] = unionid;
    j["logindata"] = logindata;
    j["account"] = account;
    j["name"] = name;
    j["icon"] = icon;
    j["gameid"] = gameid;
    j["channel"] = channel;
    j["clientversion"] = clientversion;
    j["country"] = country;
    j["language"] = language;
    j["devicename"] = devicename;
    j["devicemodel"] = devicemodel;
    j["devicetype"] = devicetype;
    j["password"] = password;
    j["register"] = register_;
}

void CreateRoleRequest::WriteFields(Json& j) const {
    j["currentroleid"] = currentroleid;
    j["changecurrentrole"] = changecurrentrole;
}

void ChangeRoleRequest::WriteFields(Json& j) const {
    j["roleid"] = roleid;
    j["currentroleid"] = currentroleid;
}

void DeleteRoleRequest::WriteFields(Json& j) const { j["roleid"] = roleid; }

// The account fields are separate members from the base ones, and their values win because this
// runs after the base keys are written.
void AccountRequest::WriteFields(Json& j) const {
    j["logintype"] = accountLoginType;
    j["openid"] = openid;
    j["gameid"] = accountGameId;
    j["channel"] = accountChannel;
    // An unset code or password leaves its key out entirely instead of sending null. A code of 0
    // that has been set is still sent.
    if (mailcode) j["mailcode"] = *mailcode;
    if (password) j["password"] = *password;
}

void QueryRemoteDataRequest::WriteFields(Json& j) const {
    j["roleid"] = roleid;
    j["localdataversion"] = localdataversion;
}

void CommitRemoteDataRequest::WriteFields(Json& j) const {
    j["roleid"] = roleid;
    j["localdataversion"] = localdataversion;
    j["currentdataversion"] = currentdataversion;
    j["data"] = data;
}

// An empty object is still a valid reply and gives a record of defaults; only a body that is not
// an object gives nothing.
std::optional<LoginResponse> LoginResponse::FromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    LoginResponse r;
    ReadInt(j, "uid", r.uid);
    ReadInt(j, "logintype", r.logintype);
    ReadText(j, "openid", r.openid);
    ReadText(j, "session", r.session);
    ReadInt(j, "days", r.days);
    ReadInt(j, "daylogintimes", r.daylogintimes);
    ReadInt(j, "time", r.time);
    ReadInt(j, "roleid", r.roleid);
    ReadText(j, "dataversion", r.dataversion);
    if (auto it = j.find("roles"); it != j.end() && it->is_array()) {
        for (auto& e : *it) {
            // Entries that are not objects are skipped, so positions can shift. For example,
            // [{"roleid":7},5,{}] gives two roles, with ids 7 and 0.
            if (!e.is_object()) continue;
            RoleInfo role;
            ReadInt(e, "roleid", role.roleid);
            ReadText(e, "dataversion", role.dataversion);
            r.roles.push_back(std::move(role));
        }
    }
    return r;
}

Json LoginResponse::ToJson() const {
    Json j;
    j["uid"] = uid;
    j["logintype"] = logintype;
    j["openid"] = openid;
    j["session"] = session;
    j["days"] = days;
    j["daylogintimes"] = daylogintimes;
    j["time"] = time;
    j["roleid"] = roleid;
    j["dataversion"] = dataversion;
    // Set before the loop so that a login without roles still writes an empty list, not a missing
    // key.
    j["roles"] = Json::array();
    for (auto& role : roles) j["roles"].push_back(Json{{"roleid", role.roleid}, {"dataversion", role.dataversion}});
    return j;
}

std::optional<CreateRoleResponse> CreateRoleResponse::FromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    CreateRoleResponse r;
    ReadInt(j, "roleid", r.roleid);
    ReadInt(j, "currentroleid", r.currentroleid);
    return r;
}
Json CreateRoleResponse::ToJson() const { return Json{{"roleid", roleid}, {"currentroleid", currentroleid}}; }

std::optional<ChangeRoleResponse> ChangeRoleResponse::FromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    ChangeRoleResponse r;
    ReadInt(j, "currentroleid", r.currentroleid);
    return r;
}
// The inner braces form a key and value pair, which the JSON library turns into an object, not a
// list.
Json ChangeRoleResponse::ToJson() const { return Json{{"currentroleid", currentroleid}}; }

std::optional<DeleteRoleResponse> DeleteRoleResponse::FromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    DeleteRoleResponse r;
    ReadInt(j, "currentroleid", r.currentroleid);
    return r;
}
Json DeleteRoleResponse::ToJson() const { return Json{{"currentroleid", currentroleid}}; }

// There is nothing to read, but the body must still be an object: {} gives a record and null gives
// none.
std::optional<EmptyResponse> EmptyResponse::FromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    return EmptyResponse{};
}

std::optional<RemoteDataResponse> RemoteDataResponse::FromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    RemoteDataResponse r;
    ReadInt(j, "roleid", r.roleid);
    ReadText(j, "dataversion", r.dataversion);
    // The data has to arrive as a JSON string. An object nested under this key is ignored and
    // leaves data empty.
    ReadText(j, "data", r.data);
    return r;
}
Json RemoteDataResponse::ToJson() const { return Json{{"roleid", roleid}, {"dataversion", dataversion}, {"data", data}}; }

}  // namespace online

/*
 * Turns script calls into online operations and hands the typed replies back as a code and JSON
 * text. Register binds the script names. Where its lambdas take loose values, an ArgReader
 * converts them, and a value that cannot be used ends the call with PARAMS_ERROR before the
 * matching Api method runs. That method forwards to Login, RemoteData, Role or Account, with the
 * script callback wrapped to accept the typed reply. Login kinds other than mail and phone first
 * ask PluginManager for an identity. SetEnv and LoadGame differ: one passes settings to ApiServer,
 * the other runs a hook.
 */
#include "online/ApiFacade.h"

#include <charconv>

#include "content/ApiServer.h"
#include "online/Account.h"
#include "online/Api.h"
#include "online/Login.h"
#include "online/PluginManager.h"
#include "online/RemoteData.h"
#include "online/Role.h"

namespace {

// The reply record as scripts see it: its JSON, or "null".
template <class T>
std::string ReplyText(const std::optional<T>& reply) {
    // The record becomes one string, so a script has to decode it before it can read a field.
    return reply ? reply->ToJson().dump() : std::string("null");
}

// Adapts a script callback to the typed reply handler that the online calls take. T appears only
// in the return type and cannot be deduced, so callers name it, as in
// ToScript<online::EmptyResponse>. The callback is moved into the lambda, which then owns it.
template <class T>
std::function<void(int32_t, const std::optional<T>&)> ToScript(ActionExWithTar callback) {
    return [callback = std::move(callback)](int32_t code, const std::optional<T>& reply) {
        if (callback) callback(engine::Value(code), engine::Value(ReplyText(reply)));
    };
}

// Gives the callback the same two-value shape as a reply without a record. It must run before the
// caller moves the callback on, because a moved-from callback can no longer be relied on to reach
// the script.
void ParamsError(const ActionExWithTar& callback) {
    if (callback) callback(engine::Value(static_cast<int32_t>(online::ErrCode::PARAMS_ERROR)), engine::Value("null"));
}

}  // namespace

std::optional<int32_t> Api::ParseCode(const std::string& verify) {
    int32_t value = 0;
    const char* begin = verify.data();
    const char* end = begin + verify.size();
    // from_chars accepts a leading minus but no plus, so a plus is stepped over here: "+42" gives
    // 42.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole text has to be used up. "12a" stops at the letter and fails on ptr, "3000000000"
    // fails on ec as out of range, and "" or a lone "+" leaves nothing to read. Leading zeros are
    // lost: "0042" gives 42.
    if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
    return value;
}

// Logs in by one of two routes. Mail and phone send the caller's own credentials straight to
// Login::Call; the other kinds let the platform plugin sign in first and use the identity it
// returns, so the openId, unionId, data, register_ and psw arguments are not used on that route.
void Api::CallLogin(int32_t loginType, const std::string& openId, const std::string& unionId, const std::string& data,
                    int32_t register_, const std::string& psw, ActionExThree callback) {
    // Builds the reply handler for a given third value, which differs by route. Both lambdas
    // capture by value, so the handler stays valid even if it runs after CallLogin has returned.
    auto passOn = [callback](engine::Value extra) {
        return [callback, extra](int32_t code, const std::optional<online::LoginResponse>& reply) {
            if (callback) callback(engine::Value(code), engine::Value(ReplyText(reply)), extra);
        };
    };
    if (loginType == static_cast<int32_t>(LoginType::Mail) || loginType == static_cast<int32_t>(LoginType::Phone)) {
        Login::Call(loginType, openId, unionId, data, register_, psw, passOn(engine::Value()));
        return;
    }
    PluginManager::Instance().Login(
        [callback, loginType, passOn](const std::optional<UserLoginCallback>& answer) {
            // No answer at all is reported as -1, and Login::Call is not reached.
            if (!answer) {
                if (callback) callback(engine::Value(-1), engine::Value(), engine::Value());
                return;
            }
            // A plugin failure keeps its own code. The script gets that number with two default
            // values, not the text "null" that a missing server reply would give.
            if (answer->code != 0) {
                if (callback) callback(engine::Value(answer->code), engine::Value(), engine::Value());
                return;
            }
            // Only the plugin's openid and unionid go into the request. Its data skips the request
            // and returns to the script as the third callback value.
            Login::Call(loginType, answer->openid, answer->unionid, "", 0, "", passOn(engine::Value(answer->data)));
        },
        LoginTypeName(loginType));
}

void Api::LoginOut(ActionEx) { PluginManager::Instance().Logout(""); }

void Api::Query(int32_t roleId, const std::string& version, ActionExWithTar callback) {
    RemoteData::Query(roleId, version, ToScript<online::RemoteDataResponse>(std::move(callback)));
}

void Api::Commit(int32_t roleId, const std::string& codeversion, const std::string& version, const std::string& data,
                 ActionExWithTar callback) {
    RemoteData::Commit(roleId, codeversion, version, data, ToScript<online::RemoteDataResponse>(std::move(callback)));
}

void Api::RoleCreate(int32_t roleId, bool replace, ActionExWithTar callback) {
    Role::Create(roleId, replace, ToScript<online::CreateRoleResponse>(std::move(callback)));
}

void Api::RoleDelete(int32_t roleId, ActionExWithTar callback) {
    Role::Delete(roleId, ToScript<online::DeleteRoleResponse>(std::move(callback)));
}

void Api::RoleChange(int32_t roleId, int32_t targetId, ActionExWithTar callback) {
    Role::Change(roleId, targetId, ToScript<online::ChangeRoleResponse>(std::move(callback)));
}

void Api::GetVerify(int32_t loginType, const std::string& openid, ActionExWithTar callback) {
    if (loginType == static_cast<int32_t>(LoginType::Phone))
        Account::PhoneCode(loginType, openid, ToScript<online::EmptyResponse>(std::move(callback)));
    else if (loginType == static_cast<int32_t>(LoginType::Mail))
        Account::MailCode(loginType, openid, ToScript<online::EmptyResponse>(std::move(callback)));
}

void Api::CheckMailCode(int32_t loginType, const std::string& openid, const std::string& verify,
                        ActionExWithTar callback) {
    // An unreadable code is turned down here, before any request is made. The callback has not
    // been moved yet, so ParamsError can still use it.
    auto code = ParseCode(verify);
    if (!code) return ParamsError(callback);
    Account::CheckMailCode(loginType, openid, *code, ToScript<online::EmptyResponse>(std::move(callback)));
}

void Api::ResetPaswd(int32_t loginType, const std::string& openid, const std::string& verify, const std::string& paswd,
                     ActionExWithTar callback) {
    auto code = ParseCode(verify);
    if (!code) return ParamsError(callback);
    Account::ResetAccount(loginType, openid, *code, paswd, ToScript<online::EmptyResponse>(std::move(callback)));
}

void Api::SetEnv(const std::string& zone, int32_t serverid, const std::string& cdn, const std::string& adjust,
                 bool loggerEnable) {
    ApiServer::SetRegionType(zone);
    ApiServer::SetApiType(serverid);
    ApiServer::SetCdnURI(cdn);
    ApiServer::SetAdjustEnvironment(adjust);
    ApiServer::SetEnableLog(loggerEnable);
}

void Api::LoadGame(ActionEx callback) {
    if (loadGameHook) loadGameHook(std::move(callback));
}

namespace {

// Script arguments arrive as values: a number (or numeric text) converts, anything else makes the
// call a parameter error for its callback instead of an error in the script.
struct ArgReader {
    // Starts true and is only ever cleared, so a lambda can read several arguments in a row and
    // test once at the end.
    bool ok = true;
    // Returns the value as an int32, or clears ok and returns 0. A returned 0 therefore means
    // nothing until ok has been checked.
    int32_t Int(const engine::Value& v) {
        if (v.IsInteger()) {
            int64_t i = v.AsInt();
            if (i >= INT32_MIN && i <= INT32_MAX) return static_cast<int32_t>(i);
        } else if (v.IsNumber()) {
            double d = v.AsNumber();
            // The range test comes first because converting a double outside the int32 range is
            // undefined; NaN fails it too. The round trip then refuses fractions: 3.0 gives 3,
            // while 3.5 comes back as 3 and does not match.
            if (d >= INT32_MIN && d <= INT32_MAX && static_cast<double>(static_cast<int32_t>(d)) == d)
                return static_cast<int32_t>(d);
        } else if (v.IsString()) {
            if (auto parsed = Api::ParseCode(v.AsString())) return *parsed;
        }
        ok = false;
        return 0;
    }
    // Nil counts as an empty text and an integer is written in decimal, so 7 gives "7". A value of
    // any other kind, such as a boolean, clears ok.
    std::string Text(const engine::Value& v) {
        if (v.IsString()) return v.AsString();
        if (v.IsNil()) return "";
        if (v.IsInteger()) return std::to_string(v.AsInt());
        if (v.IsNumber()) return v.ToString();
        ok = false;
        return "";
    }
    // Never clears ok: a value that is neither a boolean nor a number simply reads as false, so
    // the text "true" is false as well.
    bool Flag(const engine::Value& v) { return v.IsBool() ? v.AsBool() : v.IsNumber() ? v.AsNumber() != 0 : false; }
};

}  // namespace

// Binds the script names to the methods above. The lambdas test ok before they move the callback,
// since the error path needs it too.
void Api::Register(engine::TypeRegistry& r) {
    using engine::Value;
    r.Static("Api")
        .StaticMethod("CallLogin", [](Value type, Value openId, Value unionId, Value data, Value reg, Value psw,
                                      ActionExThree cb) {
            ArgReader a;
            // A nil register argument means 0, whereas a nil login type is a parameter error.
            int32_t t = a.Int(type), rg = reg.IsNil() ? 0 : a.Int(reg);
            std::string o = a.Text(openId), u = a.Text(unionId), d = a.Text(data), p = a.Text(psw);
            if (!a.ok) {
                // ParamsError passes two values, but a login callback takes three, so the error is
                // sent by hand.
                if (cb) cb(Value(static_cast<int32_t>(online::ErrCode::PARAMS_ERROR)), Value(), Value());
                return;
            }
            CallLogin(t, o, u, d, rg, p, std::move(cb));
        })
        .StaticMethod("LoginOut", [](ActionEx cb) { LoginOut(std::move(cb)); }, engine::Optional{1})
        .StaticMethod("Query", [](Value roleId, Value version, ActionExWithTar cb) {
            ArgReader a;
            int32_t id = a.Int(roleId);
            std::string v = a.Text(version);
            if (!a.ok) return ParamsError(cb);
            Query(id, v, std::move(cb));
        })
        .StaticMethod("Commit", [](Value roleId, Value codeversion, Value version, Value data, ActionExWithTar cb) {
            ArgReader a;
            int32_t id = a.Int(roleId);
            std::string cv = a.Text(codeversion), v = a.Text(version), d = a.Text(data);
            if (!a.ok) return ParamsError(cb);
            Commit(id, cv, v, d, std::move(cb));
        })
        .StaticMethod("RoleCreate", [](Value roleId, Value replace, ActionExWithTar cb) {
            ArgReader a;
            int32_t id = a.Int(roleId);
            if (!a.ok) return ParamsError(cb);
            // The flag can be read after the ok test because Flag does not change ok.
            RoleCreate(id, a.Flag(replace), std::move(cb));
        })
        .StaticMethod("RoleDelete", [](Value roleId, ActionExWithTar cb) {
            ArgReader a;
            int32_t id = a.Int(roleId);
            if (!a.ok) return ParamsError(cb);
            RoleDelete(id, std::move(cb));
        })
        .StaticMethod("RoleChange", [](Value roleId, Value targetId, ActionExWithTar cb) {
            ArgReader a;
            int32_t id = a.Int(roleId), target = a.Int(targetId);
            if (!a.ok) return ParamsError(cb);
            RoleChange(id, target, std::move(cb));
        }, engine::Optional{1})
        .StaticMethod("GetVerify", [](Value type, Value openid, ActionExWithTar cb) {
            ArgReader a;
            int32_t t = a.Int(type);
            std::string o = a.Text(openid);
            if (!a.ok) return ParamsError(cb);
            GetVerify(t, o, std::move(cb));
        })
        .StaticMethod("CheckMailCode", [](Value type, Value openid, Value verify, ActionExWithTar cb) {
            ArgReader a;
            int32_t t = a.Int(type);
            // The code is read as text, so scripts may pass 1234 or "1234"; CheckMailCode parses
            // it back to a number. Nil becomes "", which ParseCode refuses, so it still ends as a
            // parameter error.
            std::string o = a.Text(openid), v = a.Text(verify);
            if (!a.ok) return ParamsError(cb);
            CheckMailCode(t, o, v, std::move(cb));
        })
        .StaticMethod("ResetPaswd", [](Value type, Value openid, Value verify, Value paswd, ActionExWithTar cb) {
            ArgReader a;
            int32_t t = a.Int(type);
            std::string o = a.Text(openid), v = a.Text(verify), p = a.Text(paswd);
            if (!a.ok) return ParamsError(cb);
            ResetPaswd(t, o, v, p, std::move(cb));
        })
        .StaticMethod("SetEnv", [](std::string zone, int32_t serverid, std::string cdn, std::string adjust, bool logger) {
            SetEnv(zone, serverid, cdn, adjust, logger);
        })
        .StaticMethod("LoadGame", [](ActionEx cb) { LoadGame(std::move(cb)); });
}

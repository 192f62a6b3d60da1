#pragma once
// `Api`, the online facade scripts call: login, logout, remote data, roles, verification codes,
// the developer switches and LoadGame. Every reply reaches the script as (code, reply JSON),
// the JSON being the reply record with its field names or "null" when there is none; a login
// callback gets a third value, the platform plugin's extra data. Arguments that cannot be used
// (a verification code that is not a number) give PARAMS_ERROR (-200) to the callback instead of
// an error in the script.
#include <functional>
#include <string>

#include "boot/ActionEx.h"
#include "engine/reflect/TypeRegistry.h"

class Api {
public:
    static void CallLogin(int32_t loginType, const std::string& openId, const std::string& unionId,
                          const std::string& data, int32_t register_, const std::string& psw, ActionExThree callback);
    static void LoginOut(ActionEx callback);
    static void Query(int32_t roleId, const std::string& version, ActionExWithTar callback);
    static void Commit(int32_t roleId, const std::string& codeversion, const std::string& version, const std::string& data,
                       ActionExWithTar callback);
    static void RoleCreate(int32_t roleId, bool replace, ActionExWithTar callback);
    static void RoleDelete(int32_t roleId, ActionExWithTar callback);
    static void RoleChange(int32_t roleId, int32_t targetId, ActionExWithTar callback);
    static void GetVerify(int32_t loginType, const std::string& openid, ActionExWithTar callback);
    static void CheckMailCode(int32_t loginType, const std::string& openid, const std::string& verify,
                              ActionExWithTar callback);
    static void ResetPaswd(int32_t loginType, const std::string& openid, const std::string& verify,
                           const std::string& paswd, ActionExWithTar callback);
    static void SetEnv(const std::string& zone, int32_t serverid, const std::string& cdn, const std::string& adjust,
                       bool loggerEnable);
    // Runs the boot component's LoadGame when there is one (the boot layer installs the hook).
    static void LoadGame(ActionEx callback);
    static inline std::function<bool(ActionEx)> loadGameHook;

    // A verification code as a decimal 32-bit integer; nothing for any other text.
    static std::optional<int32_t> ParseCode(const std::string& verify);

    static void Register(engine::TypeRegistry& r);
};

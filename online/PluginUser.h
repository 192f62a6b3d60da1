#pragma once
// The login half of the native bridge (persistent singleton on "DDOLGameObject"). Starts a login
// on the native class "com.qyx.plugin.User", which answers later with one UserLoginCallback JSON
// text sent to this node's "OnLoginCallback". One login is pending at a time: a new one replaces
// the pending callback, and the replaced caller hears Cancel at once rather than waiting forever.
// Without a native class (desktop, iOS) a login answers -1 at once.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "boot/DDOLSingleton.h"
#include "boot/NativeClass.h"
#include "online/UserLoginCallback.h"

class PluginUser : public DDOLSingleton<PluginUser> {
    SPROUT_OBJECT(PluginUser, engine::Component)
public:
    static constexpr const char* kNativeClass = "com.qyx.plugin.User";
    static constexpr const char* kCallbackMethod = "OnLoginCallback";
    using Callback = std::function<void(const std::optional<UserLoginCallback>&)>;

    std::shared_ptr<NativeClass> androidPluginUser;
    Callback currentLoginCallback;

    void Load();
    void Login(const std::string& pluginName, const std::string& cpInfo, Callback callback);
    void Logout(const std::string& pluginName);
    // The native answer.
    void OnLoginCallback(const std::string& json);

    static void Reflect(engine::TypeBuilder<PluginUser>& t);
};

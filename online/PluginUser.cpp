/*
 * Bridges logins to a static Java-side class and brings its later answer back to the caller. Login
 * stores the callback in currentLoginCallback and passes the native side this node's name and the
 * method to call; OnLoginCallback then takes the callback out and runs it. Login and Logout look
 * the class up through Load, so no separate setup call is needed.
 */
#include "online/PluginUser.h"

#include "boot/Logger.h"
#include "boot/util/StringHelper.h"
#include "engine/core/Node.h"
#include "engine/reflect/TypeBuilder.h"
#include "online/PluginErrCode.h"

void PluginUser::Load() {
    // A class once found is kept; a failed lookup is tried again at the next login or logout.
    if (androidPluginUser) return;
    if (auto runtime = AndroidRuntime::Current()) androidPluginUser = runtime->FindClass(kNativeClass);
}

void PluginUser::Login(const std::string& pluginName, const std::string& cpInfo, Callback callback) {
    Load();
    if (currentLoginCallback) {
        // The earlier caller must not be left waiting: its login is over.
        UserLoginCallback cancelled;
        cancelled.code = static_cast<int32_t>(PluginErrCode::Cancel);
        Callback previous = std::move(currentLoginCallback);
        // A moved-from std::function is left in an unspecified state, so the member is emptied
        // explicitly for later tests.
        currentLoginCallback = nullptr;
        previous(cancelled);
    }
    currentLoginCallback = std::move(callback);
    if (androidPluginUser) {
        std::string nodeName = GetNode() ? GetNode()->GetName() : std::string("DDOLGameObject");
        androidPluginUser->CallStatic("login", {pluginName, cpInfo, nodeName, std::string(kCallbackMethod)});
        return;
    }
    UserLoginCallback none;
    none.code = -1;
    Callback cb = std::move(currentLoginCallback);
    currentLoginCallback = nullptr;
    if (cb) cb(none);
}

void PluginUser::Logout(const std::string& pluginName) {
    Load();
    if (androidPluginUser) androidPluginUser->CallStatic("logout", {pluginName});
}

void PluginUser::OnLoginCallback(const std::string& json) {
    // The answer carries account ids and plugin data: only its code is logged.
    auto answer = UserLoginCallback::Parse(json);
    Logger::Log<PluginUser>("OnLoginCallback", answer ? StringHelper::Fmt("code = {0}", answer->code) : "undecodable answer");
    // Taken out before it runs, so the callback may start another login without cancelling itself
    // or having the new one erased. An answer with no login pending is only logged.
    Callback cb = std::move(currentLoginCallback);
    currentLoginCallback = nullptr;
    if (cb) cb(answer);
}

void PluginUser::Reflect(engine::TypeBuilder<PluginUser>& t) {
    // The name must equal kCallbackMethod, which the native side is told to call.
    t.Base<engine::Component>().Method("OnLoginCallback", &PluginUser::OnLoginCallback);
}

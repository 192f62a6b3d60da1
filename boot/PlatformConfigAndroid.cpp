/*
 * Answers configuration queries by calling static methods of the native class through
 * Platform::CallStatic, which yields the given default when the class is absent.
 */
#include "boot/PlatformConfigAndroid.h"

#include "boot/Platform.h"

std::shared_ptr<NativeClass> PlatformConfigAndroid::JavaClass() {
    // A failed lookup leaves the handle empty, so the next call tries again, for instance after a
    // runtime has been installed.
    if (!javaClass)
        if (auto rt = AndroidRuntime::Current()) javaClass = rt->FindClass(kClassName);
    return javaClass;
}

void PlatformConfigAndroid::SetLogLevel(int level) { Platform::CallStatic<int32_t>(JavaClass().get(), "setLogLevel", {level}, 0); }

int32_t PlatformConfigAndroid::GameId() {
    // -1 means not known yet: a failed call leaves it in place and the next query asks again.
    if (gameId == -1) gameId = Platform::CallStatic<int32_t>(JavaClass().get(), "gameId", {}, -1);
    return gameId;
}

std::string PlatformConfigAndroid::Channel() {
    // Unlike the game id, an empty answer is kept too, so the runtime has to be installed before
    // the first query. BundleId works the same way.
    if (!channel) channel = Platform::CallStatic<std::string>(JavaClass().get(), "channel", {}, "");
    return *channel;
}

std::string PlatformConfigAndroid::BundleId() {
    if (!bundleId) {
        auto rt = AndroidRuntime::Current();
        bundleId = rt ? rt->PackageName() : std::string();
    }
    return *bundleId;
}

std::string PlatformConfigAndroid::UmengAppKey() { return SPROUT_UMENG_APP_KEY_ANDROID; }
std::string PlatformConfigAndroid::BuglyAppId() { return SPROUT_BUGLY_APP_ID_ANDROID; }

std::string PlatformConfigAndroid::Plugins(const std::string& type) {
    return Platform::CallStatic<std::string>(JavaClass().get(), "plugins", {type}, "");
}

std::string PlatformConfigAndroid::Language() { return Platform::CallStatic<std::string>(JavaClass().get(), "language", {}, ""); }

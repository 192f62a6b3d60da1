#pragma once
// The product and the device as the rest of the shell asks about them: game id, channel, bundle
// id, client version, device id, platform language, plugins, and reading text files that may lie
// in the packaged assets (which on Android only the native side can read). Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "boot/Logger.h"
#include "boot/NativeClass.h"
#include "boot/util/StringHelper.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Platform {
public:
    // Boot step: takes the configuration's native class, hooks exception reports to the engine
    // log, and passes the log switch to the native side.
    static void Load();
    // Forwards exception entries of the log to the statistics service; others are ignored.
    static void onLogMessageReceived(const std::string& condition, const std::string& stackTrace, LogType type);
    // Whether an engine log line reports an uncaught exception: an error line of an error
    // boundary (" threw", "nobody awaited", a component hook "X.OnY on '...'", a Lua traceback).
    static bool IsExceptionEntry(engine::LogLevel level, std::string_view line);

    // Static native calls through the handle set by Load; `defaultVal` without one.
    template <class T>
    static T CallAndroidStatic(const std::string& methodName, T defaultVal) {
        return CallStatic<T>(javaClass.get(), methodName, {}, std::move(defaultVal));
    }
    template <class T, class V>
    static T CallAndroidStatic(const std::string& methodName, V param, T defaultVal) {
        return CallStatic<T>(javaClass.get(), methodName, {NativeValue(param)}, std::move(defaultVal));
    }
    // The same on any native class (the platform configurations use their own handle).
    template <class T>
    static T CallStatic(NativeClass* cls, const std::string& methodName, const std::vector<NativeValue>& args, T defaultVal) {
        if (!cls) return defaultVal;
        T ret = NativeAs<T>(cls->CallStatic(methodName, args), defaultVal);
        if (args.empty())
            Logger::Log<Platform>("CallAndroidStatic", StringHelper::Fmt("method = {0}, ret = {1}", methodName, ret));
        else
            Logger::Log<Platform>("CallAndroidStatic", StringHelper::Fmt("method = {0}, param = {1}, ret = {2}", methodName,
                                                                         NativeValueText(args.front()), ret));
        return ret;
    }

    static int32_t GameId();
    static std::string Channel();  // lower case
    static std::string UmengAppKey();
    static std::string BuglyAppId();
    static std::string BundleId();
    static std::string ClientVersion();
    static std::string DeviceId();
    static std::string Plugins(const std::string& type);
    static std::string Language();
    // The attribution device id, else "d_" + the device's unique identifier (asked again later).
    static std::string Adid();
    // The attribution tracker token; "" while there is none.
    static std::string AdjustTracker();

    static bool isAssetFile(const std::string& fileName);
    // The whole text of a file, packaged or not; "" and an error line when it cannot be read.
    static std::string ReadFile(const std::string& fileName);

    static void Register(engine::TypeRegistry& r);
    // Forgets the handle, the cached ids and the log hook (tests).
    static void ResetForTests();

private:
    static std::shared_ptr<NativeClass> javaClass;
    static std::string _adid;
    static std::string _adjustTracker;
    static int logSubscription;
};

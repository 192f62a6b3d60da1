/*
 * Answers questions about product and device by combining the platform configuration, the
 * attribution service and the native class. Load must run first: until it sets javaClass, ReadFile
 * uses the file system even for packaged paths and CallAndroidStatic returns its default. Load
 * also subscribes to the engine log, from where entries accepted by IsExceptionEntry pass through
 * onLogMessageReceived to the statistics service. Ids from the attribution service are cached in
 * statics once they are non-empty.
 */
#include "boot/Platform.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "boot/AttributionSdk.h"
#include "boot/DeviceIdentity.h"
#include "boot/PlatformConfig.h"
#include "boot/Profiler.h"
#include "boot/StatisticsSink.h"
#include "engine/async/MainThread.h"
#include "engine/core/Application.h"

std::shared_ptr<NativeClass> Platform::javaClass;
std::string Platform::_adid;
std::string Platform::_adjustTracker;
int Platform::logSubscription = 0;

namespace {

// Changes ASCII letters only, whatever the locale; bytes of multi-byte characters stay as they
// are.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Counts code points by skipping continuation bytes (10xxxxxx). For the bytes C3 A9 only C3
// counts, so the length is 1.
size_t Utf8Length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Binary mode keeps line endings as stored. An empty file succeeds with "": inserting nothing sets
// the fail state on ss, not the bad state on in. On failure out is left untouched and error is
// filled.
bool ReadWholeFile(const std::string& path, std::string& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Could not find file '" + path + "'";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        error = "Could not read file '" + path + "'";
        return false;
    }
    out = ss.str();
    return true;
}

// The search resumes after the inserted text, so a replacement containing the searched text can't
// loop. An empty search text would match everywhere, hence the early return.
void ReplaceAll(std::string& s, std::string_view what, std::string_view with) {
    if (what.empty()) return;
    for (size_t pos = s.find(what); pos != std::string::npos; pos = s.find(what, pos + with.size())) s.replace(pos, what.size(), with);
}

}  // namespace

void Platform::Load() {
    javaClass = PlatformConfig::Instance().JavaClass();
    // Dropping the earlier subscription keeps a second Load from reporting each exception twice.
    if (logSubscription) engine::Log::Unsubscribe(logSubscription);
    logSubscription = engine::Log::Subscribe([](engine::LogLevel level, std::string_view line) {
        if (!IsExceptionEntry(level, line)) return;
        std::string text(line);
        auto nl = text.find('\n');
        // The first line becomes the condition and the rest the stack. A one-line entry serves as
        // both, so the stack isn't empty.
        std::string condition = nl == std::string::npos ? text : text.substr(0, nl);
        std::string stack = nl == std::string::npos ? text : text.substr(nl + 1);
        auto report = [condition = std::move(condition), stack = std::move(stack)] {
            onLogMessageReceived(condition, stack, LogType::Exception);
        };
        // Log lines may come from other threads, but the statistics service is called on the main
        // thread. The strings are owned copies because line is only a view.
        if (engine::MainThread::IsMainThread())
            report();
        else
            engine::MainThread::Post(report);
    });
    PlatformConfig::Instance().SetLogLevel(Logger::Enabel() ? 1 : 0);
}

bool Platform::IsExceptionEntry(engine::LogLevel level, std::string_view line) {
    if (level != engine::LogLevel::Error) return false;
    if (line.find(" threw") != std::string_view::npos) return true;
    if (line.find("nobody awaited") != std::string_view::npos) return true;
    if (line.find("stack traceback:") != std::string_view::npos) return true;
    // A component hook that threw: "Class.OnTick on 'node': message".
    auto dot = line.find(".On");
    // "Shop.OnTick on 'node': bad" matches: ".On" is at 4, " on '" at 11, and no space precedes
    // the dot. "Saved Shop.OnTick on 'node'" fails this test because of the space before the class
    // name.
    auto on = line.find(" on '");
    return dot != std::string_view::npos && on != std::string_view::npos && dot < on &&
           line.substr(0, dot).find(' ') == std::string_view::npos;
}

void Platform::onLogMessageReceived(const std::string& condition, const std::string& stackTrace, LogType type) {
    if (type == LogType::Exception) StatisticsSink::Current().Exception(condition, stackTrace);
}

int32_t Platform::GameId() { return PlatformConfig::Instance().GameId(); }
std::string Platform::Channel() { return Lower(PlatformConfig::Instance().Channel()); }
std::string Platform::UmengAppKey() { return PlatformConfig::Instance().UmengAppKey(); }
std::string Platform::BuglyAppId() { return PlatformConfig::Instance().BuglyAppId(); }
std::string Platform::BundleId() { return PlatformConfig::Instance().BundleId(); }
std::string Platform::ClientVersion() { return engine::Application::Version(); }
std::string Platform::DeviceId() { return Adid(); }
std::string Platform::Plugins(const std::string& type) { return PlatformConfig::Instance().Plugins(type); }
std::string Platform::Language() { return PlatformConfig::Instance().Language(); }

std::string Platform::Adid() {
    if (!_adid.empty()) return _adid;
    std::string id = AttributionSdk::Current().Adid();
    if (!id.empty()) {
        _adid = id;
        return _adid;
    }
    // The fallback isn't cached, so a later call can still pick up the attribution id. The result,
    // and DeviceId with it, may therefore change during a run.
    return "d_" + DeviceIdentity::UniqueIdentifier();
}

std::string Platform::AdjustTracker() {
    if (_adjustTracker.empty()) _adjustTracker = AttributionSdk::Current().TrackerToken();
    return _adjustTracker;
}

bool Platform::isAssetFile(const std::string& fileName) {
    const std::string& assets = engine::Application::AssetsPath();
    // With an empty assets path find would succeed at 0 for every name, so that case is ruled out
    // first.
    return !assets.empty() && fileName.find(assets) != std::string::npos;
}

std::string Platform::ReadFile(const std::string& fileName) {
    Profiler::Instance().Begin("ReadFile", fileName);
    std::string path = fileName;
    if (path.rfind("file://", 0) == 0) ReplaceAll(path, "file://", "");
    std::string readName = path;
    std::string text;
    if (isAssetFile(path) && javaClass) {
        const std::string prefix = engine::Application::AssetsPath() + "/";
        readName = path;
        ReplaceAll(readName, prefix, "");
        text = CallAndroidStatic<std::string, std::string>("readAssetsFile", readName, "");
    } else {
        std::string error;
        if (!ReadWholeFile(path, text, error)) {
            Logger::Error<Platform>("ReadFile", "fileName = " + fileName + ", Exception = " + error);
            text.clear();
        }
    }
    Logger::Log<Platform>("ReadFile", StringHelper::Fmt("orgName = {0}, fileName = {1}, size = {2}", fileName, readName, Utf8Length(text)));
    Profiler::Instance().End("ReadFile", fileName);
    return text;
}

void Platform::ResetForTests() {
    javaClass.reset();
    _adid.clear();
    _adjustTracker.clear();
    if (logSubscription) engine::Log::Unsubscribe(logSubscription);
    logSubscription = 0;
}

void Platform::Register(engine::TypeRegistry& r) {
    r.Static("Platform")
        .StaticProperty("GameId", &Platform::GameId)
        .StaticProperty("Channel", &Platform::Channel)
        .StaticProperty("BundleId", &Platform::BundleId)
        .StaticProperty("ClientVersion", &Platform::ClientVersion)
        .StaticProperty("DeviceId", &Platform::DeviceId)
        .StaticMethod("Plugins", &Platform::Plugins)
        .StaticMethod("Language", &Platform::Language)
        .StaticMethod("Adid", &Platform::Adid)
        .StaticMethod("AdjustTracker", &Platform::AdjustTracker)
        .StaticMethod("isAssetFile", &Platform::isAssetFile)
        .StaticMethod("ReadFile", &Platform::ReadFile);
}

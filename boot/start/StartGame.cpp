/*
 * Runs the boot in two stages. Creation registers the instance, starts attribution, settles the
 * stored language and loads the platform and service settings. Later LoadGame, called by scripts,
 * waits for the remote configuration and only then fills RunEnv, links the debug console and loads
 * plugins and assets. LoadGameAsync holds that sequence, while LoadGame turns its result or error
 * into one boxed bool for the callback.
 */
#include "boot/start/StartGame.h"

#include <cstdlib>

#include "boot/LocalStorage.h"
#include "boot/Logger.h"
#include "boot/Platform.h"
#include "boot/RunEnv.h"
#include "boot/AttributionSdk.h"
#include "boot/attribution/AttributionSettings.h"
#include "boot/start/DebugConsole.h"
#include "script/LuaCall.h"
#include "boot/start/FirebaseProxy.h"
#include "content/ApiServer.h"
#include "content/AssetManager.h"
#include "content/ConfigItem.h"
#include "content/RemoteBundleManager.h"
#include "content/RemoteConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "online/AdjustEventParam.h"
#include "online/PluginManager.h"

namespace {
engine::Ref<StartGame> g_instance;
}

StartGame* StartGame::Instance() { return g_instance.Get(); }

std::string StartGame::SystemLanguage() {
    // The desktop locale: the first of LC_ALL, LC_MESSAGES, LANG that is set.
    const char* locale = nullptr;
    // A variable set to empty text counts as unset. The first non-empty one decides alone: with
    // LC_ALL=C the result is "" even if LANG names a language.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            locale = v;
            break;
        }
    }
    if (!locale) return "";
    std::string l(locale);
    if (l == "C" || l == "POSIX" || l.rfind("C.", 0) == 0) return "";
    // Cuts the locale at its first separator: "de_DE.UTF-8" gives "de" and ends as "Other:de",
    // while "zh_TW.UTF-8" gives "zh" and ends as "ChineseTraditional".
    std::string lang = l.substr(0, l.find_first_of("_.@-"));
    for (auto& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lang == "zh") {
        // Every Chinese variant has a name starting with "Chinese".
        bool traditional = l.find("TW") != std::string::npos || l.find("HK") != std::string::npos || l.find("Hant") != std::string::npos;
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    if (lang == "en") return "English";
    return lang.empty() ? "" : "Other:" + lang;
}

// The prefix test covers both Chinese variants; every other name, "Other:de" included, maps to
// "EN".
std::string StartGame::LanguageCodeFor(const std::string& systemLanguage) {
    return systemLanguage.rfind("Chinese", 0) == 0 ? "CN" : "EN";
}

void StartGame::OnCreate() {
    // 1-3
    g_instance = this;
    FirebaseProxy::Init();
    InitAdjust();
    // 4: the stored language is settled once and never changed here afterwards.
    if (!LocalStorage::Instance().HasKey("Language")) {
        std::string system = SystemLanguage();
        LocalStorage::Instance().SetString("Language", system.empty() ? "EN" : LanguageCodeFor(system));
    }
    // 5-7
    engine::Time::SetTargetFrameRate(60);
    Platform::Load();
    ApiServer::Load();
}

void StartGame::OnTick() { RemoteBundleManager::Instance().Update(); }

// A component created later takes over g_instance, so an older one must not clear it when it is
// destroyed.
void StartGame::OnDestroy() {
    if (g_instance.Get() == this) g_instance.Reset();
}

// Also reflected as a method, so each further call with valid settings configures the SDK again
// and tracks another start event.
void StartGame::InitAdjust() {
    AttributionSdk& sdk = AttributionSdk::Current();
    // The two identifier reads are requested before the credentials are loaded, so they happen
    // even when the method then returns early.
    if (Platform::Channel() != "google") {
        sdk.ReadImei();
        sdk.ReadOaid();
    }
    std::string envName = ApiServer::GetAdjustEnvironment();
    // Only the exact text "sandbox" selects the test environment; anything else, empty text
    // included, means production with SDK output suppressed.
    bool sandbox = envName == "sandbox";
    std::string error;
    auto settings = AttributionSettings::Load(error);
    if (!settings) {
        // Without the account's credentials the SDK is not started; the text names the setting only.
        Logger::Warning<StartGame>("InitAdjust", error);
        return;
    }
    AttributionConfig config;
    config.appToken = settings->appToken;
    config.environment = sandbox ? AttributionEnvironment::Sandbox : AttributionEnvironment::Production;
    config.allowSuppressLogLevel = !sandbox;
    config.logLevel = sandbox ? AttributionLogLevel::Verbose : AttributionLogLevel::Suppress;
    // Keep this order: the desktop SDK refuses to start without a configuration and drops an event
    // tracked before Start.
    sdk.Configure(config);
    sdk.SetAppSecret(settings->appSecret);
    sdk.Start();
    AttributionEvent event;
    event.eventToken = settings->startEventToken;
    event.transactionId = AdjustEventParam::Json("");
    sdk.TrackEvent(event);
}

engine::Task<bool> StartGame::LoadGameAsync() {
    engine::Ref<StartGame> self(this);
    auto query = RemoteConfig::Instance().QueryAsync();
    std::optional<std::string> res = co_await std::move(query);
    // No answer and an empty answer are treated alike: the load ends with false before RunEnv,
    // plugins or assets are touched.
    if (!res || res->empty()) co_return false;
    // The component may be destroyed while the query is awaited. Its fields and node are used
    // below, so the reference has to be checked again after the wait.
    if (!self) co_return false;
    // 3: the resource version is appended to the content network root once.
    ApiServer::SetResourceVersion(RemoteConfig::Instance().ConfigItem<std::string>(ConfigItem::ResourceVersion, "1.0.0"));
    // 4
    std::string root = ApiServer::CDN("", 0);
    // An empty root leaves the field at its earlier value.
    if (!root.empty()) UpdateUrl = root;
    RunEnv::SetAssetSource(AssetSource);
    RunEnv::SetUpdateUrl(ApiServer::CDN("", 0));
    RunEnv::SetNeedUpdate(NeedUpdate);
    engine::Log::Info(std::string("RUN>>> ResSourceType: ") + ResSourceTypeName(RunEnv::AssetSource()));
    engine::Log::Info("RUN>>> ResSourceType: " + RunEnv::UpdateUrl());
    // 5-7
    if (engine::Transform* console = DebugConsole::FindIn(GetNode())) LuaCall::DebugPanel = console;
    PluginManager::Instance().LoadPlugin();
    // Assets load last, once the source, the update URL and the update flag are in RunEnv.
    AssetManager::Instance()->Load();
    co_return true;
}

// Both handlers hold their own copy of the callback, since the task can finish after this method
// returns. An error reaches the caller as false, just like a missing configuration; only the log
// tells them apart. An empty callback is skipped.
void StartGame::LoadGame(ActionEx result) {
    auto task = LoadGameAsync();
    task.Then([result](bool ok) {
        if (result) result(engine::Value(ok));
    }, [result](const std::string& error) {
        engine::Log::Error("StartGame.LoadGame: " + error);
        if (result) result(engine::Value(false));
    });
}

void StartGame::Reflect(engine::TypeBuilder<StartGame>& t) {
    t.Base<engine::Component>()
        .Field("AssetSource", &StartGame::AssetSource)
        .Field("UpdateUrl", &StartGame::UpdateUrl)
        .Field("NeedUpdate", &StartGame::NeedUpdate)
        .Method("LoadGame", &StartGame::LoadGame)
        .Method("InitAdjust", &StartGame::InitAdjust)
        .StaticProperty("Instance", [] { return StartGame::Instance(); });
}

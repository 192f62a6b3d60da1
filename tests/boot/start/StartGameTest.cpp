// The boot component: the language rule, the creation steps, LoadGame against a loopback
// content network, and the attribution start without credentials in the log.
#include <cstdlib>

#include "boot/AttributionSdk.h"
#include "boot/RunEnv.h"
#include "boot/attribution/DesktopAttributionSdk.h"
#include "boot/start/FwAppConfig.h"
#include "boot/start/StartGame.h"
#include "boot/start/StartTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "script/LuaCall.h"
#include "tests/content/ContentFixture.h"

namespace {

// Creates the boot component in a test world and checks what it leaves behind: the stored
// language, the frame rate, the endpoints, the attribution calls and the result of LoadGame.
// Creation does its work inside AddComponent, so locale, credentials, stored settings and the
// service file must be in place before Boot is called. LoadGame answers later through a callback,
// so its tests call Settle before they look at the collected results. The fixture installs a
// recording SDK and puts the locale variables back afterwards.
class StartGameTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        engine::RegisterCoreTypes(engine::TypeRegistry::Get());
        RegisterStartTypes(engine::TypeRegistry::Get());
        sdk = std::make_shared<DesktopAttributionSdk>();
        AttributionSdk::Install(sdk);
        for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* old = std::getenv(v);
            // The value is copied because a later setenv may invalidate the pointer from getenv.
            // An empty optional means the variable was not set, which differs from set but empty.
            saved.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
        }
    }
    void TearDown() override {
        for (auto& [k, v] : saved) {
            if (v) setenv(k.c_str(), v->c_str(), 1);
            else unsetenv(k.c_str());
        }
        // These are removed rather than restored, so that credentials set by one test do not start
        // attribution with them in the next.
        for (const char* v : {"SPROUT_ATTRIBUTION_APP_TOKEN", "SPROUT_ATTRIBUTION_APP_SECRET", "SPROUT_ATTRIBUTION_START_EVENT_TOKEN"})
            unsetenv(v);
        AttributionSdk::Install(nullptr);
        ContentTest::TearDown();
    }
    // LC_ALL and LC_MESSAGES take precedence over LANG, so they are cleared to let LANG decide. A
    // null locale leaves all three unset.
    static void SetLocale(const char* locale) {
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        if (locale) setenv("LANG", locale, 1);
        else unsetenv("LANG");
    }
    StartGame* Boot() { return engine::Node::Create("Boot")->AddComponent<StartGame>(); }

    std::shared_ptr<DesktopAttributionSdk> sdk;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(StartGameTest, FirstStartStoresTheLanguageOfTheLocaleAndLaterStartsKeepIt) {
    // Each Chinese locale gives "CN", whatever its region or encoding; anything else, including
    // "C" and no locale at all, gives "EN".
    struct Case {
        const char* locale;
        const char* want;
    } cases[] = {{"zh_CN.UTF-8", "CN"}, {"zh_TW.UTF-8", "CN"}, {"zh_HK", "CN"}, {"en_US.UTF-8", "EN"},
                 {"fr_FR.UTF-8", "EN"}, {"C", "EN"}, {nullptr, "EN"}};
    for (auto& c : cases) {
        // Without this the language stored by the previous row would be kept and the locale
        // ignored.
        LocalStorage::Instance().Clear("Language");
        SetLocale(c.locale);
        Boot();
        EXPECT_EQ(LocalStorage::Instance().GetString("Language"), c.want) << (c.locale ? c.locale : "(none)");
        test_support::ResetWorld();
    }
    SetLocale("en_US.UTF-8");
    // The stored language and the locale disagree on purpose: "CN" must survive an English locale.
    LocalStorage::Instance().SetString("Language", "CN");
    Boot();
    EXPECT_EQ(LocalStorage::Instance().GetString("Language"), "CN");
}

TEST_F(StartGameTest, CreationSetsInstanceFrameRateAndEndpoints) {
    WriteService();
    StartGame* boot = Boot();
    EXPECT_EQ(StartGame::Instance(), boot);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_TRUE(ApiServer::HasRegion());
    engine::Object::Destroy(boot->GetNode());
    // Carries out the pending destruction now instead of waiting for a frame; only then is
    // Instance expected to be null.
    engine::World::Get().FlushDestroyed();
    EXPECT_EQ(StartGame::Instance(), nullptr);
}

TEST_F(StartGameTest, AttributionStartsWithSettingsAndNeverLogsThem) {
    setenv("SPROUT_ATTRIBUTION_APP_TOKEN", "abcdef123456", 1);
    setenv("SPROUT_ATTRIBUTION_APP_SECRET", "7,11,22,33,44", 1);
    setenv("SPROUT_ATTRIBUTION_START_EVENT_TOKEN", "qwe123", 1);
    // The stored setting selects the sandbox environment checked below.
    LocalStorage::Instance().SetString("ADJUSTENVIRONMENTSKEY", "SandBox");
    Boot();
    ASSERT_TRUE(sdk->started);
    EXPECT_EQ(sdk->config.environment, AttributionEnvironment::Sandbox);
    EXPECT_FALSE(sdk->config.allowSuppressLogLevel);
    // Creation sends exactly one event, the start event, with the token from the settings and a
    // JSON text whose Params is empty.
    ASSERT_EQ(sdk->events.size(), 1u);
    EXPECT_EQ(sdk->events[0].eventToken, "qwe123");
    EXPECT_NE(sdk->events[0].transactionId.find("\"Params\":\"\""), std::string::npos);
    for (auto& l : log->Lines()) {
        EXPECT_EQ(l.text.find("abcdef123456"), std::string::npos) << l.text;
        EXPECT_EQ(l.text.find("qwe123"), std::string::npos) << l.text;
    }
}

TEST_F(StartGameTest, LoadGameRecordsTheResourceVersionOnceAndReportsTrue) {
    WriteService();
    StartGame* boot = Boot();
    // Placed under the boot's node before LoadGame runs, so that LoadGame can hand it to the Lua
    // facade.
    engine::Node* console = engine::Node::Create("DebugConsole", boot->GetTransform());
    cn.Serve("/remoteconfigs/configs/pc_1.0.json", R"({"other":"x"})");  // no ResourceVersion: "1.0.0"
    std::vector<engine::Value> results;
    boot->LoadGame(ActionEx([&](engine::Value v) { results.push_back(v); }));
    Settle();
    // The second call must report true again, yet leave the address as the root plus a single
    // "/1.0.0".
    boot->LoadGame(ActionEx([&](engine::Value v) { results.push_back(v); }));
    Settle();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0], engine::Value(true));
    EXPECT_EQ(ApiServer::CDN("", 0), cn.Root() + "/1.0.0");  // appended once, not twice
    EXPECT_EQ(RunEnv::UpdateUrl(), cn.Root() + "/1.0.0");
    EXPECT_EQ(boot->UpdateUrl, cn.Root() + "/1.0.0");
    EXPECT_TRUE(log->Contains("RUN>>> ResSourceType: " + cn.Root() + "/1.0.0"));
    EXPECT_EQ(LuaCall::DebugPanel.Get(), console->GetTransform());  // the boot's debug console reaches the facade
    // DebugPanel is static and would otherwise still refer to this test's node in later tests.
    LuaCall::DebugPanel.Reset();
}

TEST_F(StartGameTest, LoadGameWithoutAnyConfigurationReportsFalseAndChangesNothing) {
    StartGame* boot = Boot();  // no service file: no region, no request, no stored copy
    std::string before = boot->UpdateUrl;
    std::vector<engine::Value> results;
    boot->LoadGame(ActionEx([&](engine::Value v) { results.push_back(v); }));
    Settle();
    // The callback must come exactly once even on failure, or a caller waiting for it would hang.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], engine::Value(false));
    EXPECT_EQ(boot->UpdateUrl, before);
}

}  // namespace

// Service endpoints: region choice, switches, URL building, resource version, bad service files.
#include "ContentFixture.h"

namespace {

using EndpointsTest = ContentTest;

// This moment lies 23 seconds after a multiple of 300, so rounding to a step of 300 seconds gives
// a visibly different number from the plain time.
double FixedNow() { return 1700000123.0; }

TEST_F(EndpointsTest, RegionFollowsTheStoredChoiceElseTheLanguage) {
    struct Case {
        const char* stored;
        const char* language;
        bool chinaRoot;
    } cases[] = {{"cn", "EN", true}, {"en", "CN", false}, {"", "cn", true}, {"", "EN", false}, {"xx", "EN", true}};
    WriteService();
    for (const auto& c : cases) {
        // Both the chosen region and the cached service text must go, or the next case would still
        // see the result of the previous one.
        ApiServer::ResetForTests();
        ConfigManager::Instance().ResetForTests();
        PlatformConfig::Set(std::make_unique<LanguageConfig>(c.language));
        LocalStorage::Instance().SetString("REGIONPREFSKEY", c.stored);
        ApiServer::Load();
        EXPECT_EQ(ApiServer::GetCdnURI(), c.chinaRoot ? cn.Root() : en.Root()) << c.stored << "/" << c.language;
        // ServiceRegion follows the language alone. In the first case the root is that of "cn"
        // through the stored choice, while ServiceRegion is still "en".
        EXPECT_EQ(ApiServer::ServiceRegion(), std::string(c.language) == "cn" || std::string(c.language) == "CN" ? "cn" : "en");
    }
    EXPECT_TRUE(log->Contains("【ApiServer】 【Service URI】 cdn = " + cn.Root() + ", api = " + cn.Root() + "/api"));
    EXPECT_TRUE(log->Contains("Region : [cn], API : [], CDN: [" + cn.Root() + "], ADJUST: [Production], LOG: [False]"));
    Settle();
}

TEST_F(EndpointsTest, SwitchesAreStoredAsTheirCanonicalValues) {
    // An unknown region is not stored, so the getter stays empty.
    ApiServer::SetRegionType("jp");
    EXPECT_EQ(ApiServer::GetRegionType(), "");
    ApiServer::SetRegionType("en");
    EXPECT_EQ(ApiServer::GetRegionType(), "en");
    // The values 1 and 2 share one suffix, while 0 and the unknown 7 store an empty text. The
    // default "?" in the lookup separates a stored empty text from a key that was never written.
    for (auto [env, stored] : {std::pair{0, ""}, {1, "_debug"}, {2, "_debug"}, {7, ""}}) {
        ApiServer::SetApiType(env);
        EXPECT_EQ(LocalStorage::Instance().GetString("APIPREFSKEY", "?"), stored) << env;
    }
    ApiServer::SetAdjustEnvironment("SandBox");
    // The mixed-case input comes back in lower case, so later comparisons need to know one
    // spelling only.
    EXPECT_EQ(ApiServer::GetAdjustEnvironment(), "sandbox");
    ApiServer::SetEnableLog(true);
    EXPECT_TRUE(ApiServer::IsLogEnable());
}

TEST_F(EndpointsTest, UrlsOfApiAndContentNetwork) {
    EXPECT_EQ(ApiServer::URI("userlogin"), "");  // no region yet
    EXPECT_EQ(ApiServer::CDN("", 0), "");
    WriteService();
    ApiServer::SetApiType(2);
    ApiServer::Load();
    TimeEx::SetClockForTests(&FixedNow);
    // The stored API type 2 adds "_debug" to the method name, not to the root.
    EXPECT_EQ(ApiServer::URI("remotedata"), cn.Root() + "/api/remotedata_debug");
    EXPECT_EQ(ApiServer::CDN("", 0), cn.Root());
    EXPECT_EQ(ApiServer::CDN("a/b.json", 0), cn.Root() + "/a/b.json");
    // The time is divided by the step and cut to a whole number: 1700000123 / 300 = 5666667. The
    // address therefore stays the same for up to 300 seconds, and a step of 1 changes it every
    // second. A step of 0 leaves the parameter out.
    EXPECT_EQ(ApiServer::CDN("Config/x.json", 300), cn.Root() + "/Config/x.json?time=5666667");
    EXPECT_EQ(ApiServer::CDN("v.txt", 1), cn.Root() + "/v.txt?time=1700000123");

    ApiServer::SetResourceVersion("1.2.0");
    // Setting the same version again must not append it a second time. The root below ends in one
    // "/1.2.0", and the update is logged once.
    ApiServer::SetResourceVersion("1.2.0");
    EXPECT_EQ(ApiServer::CDN("", 0), cn.Root() + "/1.2.0");
    EXPECT_EQ(ApiServer::CDN("Config/x.json", 300), cn.Root() + "/1.2.0/Config/x.json?time=5666667");
    EXPECT_EQ(log->Count("Service URI Update"), 1u);
    Settle();
}

TEST_F(EndpointsTest, AContentNetworkOverrideIsTheWholeRootWithoutVersion) {
    WriteService();
    ApiServer::SetCdnURI("https://override.test/root");
    ApiServer::Load();
    ApiServer::SetResourceVersion("2.0.0");
    EXPECT_EQ(ApiServer::CDN("", 0), "https://override.test/root");
    // The region's own root still receives the version; the override only hides it from CDN.
    EXPECT_EQ(ApiServer::CurrentURI()->cdn, cn.Root() + "/2.0.0");
    // Addresses of the override never switch region.
    ApiServer::ChangeRegion("https://override.test/root/x");
    EXPECT_FALSE(LocalStorage::Instance().HasKey("CurrentCdnRegionKey"));
    Settle();
}

// A broken service file gives no region (so no request reaches a server) and an error line;
// a broken downloaded copy falls back to the packaged one.
TEST_F(EndpointsTest, BadServiceFilesFallBackOrChooseNoRegion) {
    // Beyond unreadable text, a file is refused when one of the regions is absent, an address is
    // empty, or a field or region has the wrong type. One bad region is enough, even if the other
    // is complete. The very deep array must end in an error and not exhaust the stack.
    const std::string cases[] = {"",
                                 "not json",
                                 "[1,2]",
                                 R"({"cn":{"cdn":"http://a","api":"http://b"}})",
                                 R"({"cn":{"cdn":"http://a","api":""},"en":{"cdn":"http://c","api":"http://d"}})",
                                 R"({"cn":{"cdn":5,"api":"x"},"en":{"cdn":"y","api":"z"}})",
                                 R"({"cn":"x","en":null})",
                                 std::string(100000, '[') + std::string(100000, ']'),
                                 R"({"cn":{"cdn":"http://a","api":"http://b"},"en":{"cdn":"http://c","api")"};
    for (const auto& text : cases) {
        ApiServer::ResetForTests();
        ConfigManager::Instance().ResetForTests();
        log->Clear();
        assets.Write("Config/service.json", text);
        ApiServer::Load();
        EXPECT_FALSE(ApiServer::HasRegion()) << text.substr(0, 60);
        EXPECT_EQ(ApiServer::URI("x"), "");
        // Without a region both builders return an empty text, which callers can take as "no
        // request".
        EXPECT_EQ(ApiServer::CDN("x", 1), "");
        EXPECT_FALSE(log->Texts(engine::LogLevel::Error).empty()) << text.substr(0, 60);
    }
    ApiServer::ResetForTests();
    ConfigManager::Instance().ResetForTests();
    WriteService();
    // The copy in the data folder is tried before the packaged one. Its parse error is logged, and
    // the valid packaged file then supplies the region.
    data.Write("Config/service.json", "{broken");
    ApiServer::Load();
    EXPECT_EQ(ApiServer::GetCdnURI(), cn.Root());
    EXPECT_TRUE(log->Contains("【ConfigManager】 【ToJson】 Exception: "));
    Settle();
}

}  // namespace

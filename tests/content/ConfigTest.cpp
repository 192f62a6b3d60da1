// Configuration files and the remote configuration: caching, background updates, value rules,
// the stored fallback.
#include "ContentFixture.h"

namespace {

using ConfigTest = ContentTest;

// ID is not declared here, so it comes from ConfigBase; the field list names it beside Name so
// that both are read from the JSON. The typed reads below look items up by that ID.
struct Level : ConfigBase {
    std::string Name;
    SPROUT_JSON_FIELDS(Level, ID, Name)
};

// Starts a query and runs it to its end, so a test can treat the asynchronous call as a plain
// function. The result is empty when neither a download nor a stored copy gives a text.
std::optional<std::string> Query() {
    auto task = RemoteConfig::Instance().QueryAsync();
    return test_support::Await(task);
}

// The "1.0" is the application version that the fixture sets in SetUp. The two must change
// together, or the served document is not found at the requested address.
std::string RemotePath() { return "/remoteconfigs/configs/pc_1.0.json"; }

// Before a region exists there is no address, so no download may start; after Load exactly one.
TEST_F(ConfigTest, ServiceFileIsReadOnceAndUpdatedOnlyOnceARegionExists) {
    WriteService();
    // Differs from the packaged file in the "en" roots only. The first run is in "cn" and sees no
    // change, while a later run in "en" can tell which of the two copies it read.
    const std::string fresh = ServiceText(cn.Root(), en.Root() + "/new");
    cn.Serve("/Config/service.json", fresh);
    ApiServer::Load();
    Settle();
    EXPECT_EQ(cn.Hits("/Config/service.json"), 1);
    EXPECT_EQ(en.Hits("/Config/service.json"), 0);
    EXPECT_EQ(test_support::ReadAll(data.File("Config/service.json")), fresh);
    EXPECT_TRUE(log->Contains("【ConfigManager】 【CheckUpdate】 Update Cfg: service.json, Size: " + std::to_string(fresh.size())));
    // One read line for the packaged path: the download replaces the copy in the data folder but
    // does not cause a second read in this run.
    EXPECT_EQ(log->Count("orgName = " + assets.File("Config/service.json")), 1u);
    // This run keeps the text it read; the downloaded copy is used from the next start.
    EXPECT_EQ(ApiServer::CurrentURI()->cdn, cn.Root());
    // Both resets together stand for a restart: the region choice and the cached texts are
    // dropped, while the data folder keeps the downloaded copy.
    ApiServer::ResetForTests();
    ConfigManager::Instance().ResetForTests();
    // With no stored region the language decides, so "EN" selects the entry whose root ends in
    // "/new". That root exists only in the downloaded copy.
    PlatformConfig::Set(std::make_unique<LanguageConfig>("EN"));
    ApiServer::Load();
    EXPECT_EQ(ApiServer::GetCdnURI(), en.Root() + "/new");
    Settle();
}

TEST_F(ConfigTest, ReadCachesByPathAndMissingFilesReadAsEmpty) {
    assets.Write("Config/levels.json", R"([{"ID":1,"Name":"one"},{"ID":2,"Name":"two"}])");
    auto& m = ConfigManager::Instance();
    // Equal texts alone would not prove caching, so the next line also counts the log entries: two
    // calls, one read.
    EXPECT_EQ(m.Read("levels"), m.Read("levels"));
    EXPECT_EQ(log->Count("orgName = " + assets.File("Config/levels.json")), 1u);
    EXPECT_EQ(m.Read("missing"), "");
    EXPECT_EQ(m.Read("missing"), "");
    // The empty result of a failed read is cached as well, so two calls for the missing file log
    // one exception.
    EXPECT_EQ(log->Count("fileName = " + assets.File("Config/missing.json") + ", Exception"), 1u);
    // A name that climbs out of the folder reads as empty, just like a missing file, and does not
    // throw.
    EXPECT_EQ(m.Read("../../etc/passwd", ""), "");

    auto all = m.GetAll<Level>("levels");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 2u);
    EXPECT_EQ(m.Get<Level>("levels", 2)->Name, "two");
    EXPECT_FALSE(m.Get<Level>("levels", 3));
    EXPECT_EQ(m.ToDictionary<Level>("levels")->at(1).Name, "one");
    // A missing file gives an empty dictionary, not an empty optional. The empty optional is kept
    // for content that cannot be used, as in the next two cases.
    EXPECT_TRUE(m.ToDictionary<Level>("missing")->empty());
    assets.Write("Config/twice.json", R"([{"ID":1},{"ID":1}])");
    // Both items have ID 1. A duplicate key fails the whole dictionary; neither the first nor the
    // last item wins.
    EXPECT_FALSE(m.ToDictionary<Level>("twice"));
    assets.Write("Config/shape.json", R"({"ID":1})");
    // The root must be an array, so a single object is refused even though it has the fields of a
    // Level.
    EXPECT_FALSE(m.GetAll<Level>("shape"));
    EXPECT_TRUE(log->Contains("【ConfigManager】 【ToJson】 Exception: "));
}

TEST_F(ConfigTest, RemoteValuesFollowTheValueRules) {
    WriteService();
    ApiServer::Load();
    // Each key stands for one kind of value: text, whole number, fraction, boolean and null. The
    // last key differs from the asked names in case or by its extra letter, so a loose key match
    // would show.
    cn.Serve(RemotePath(), R"({"resourceversion":"1.2.0","limit":3,"ratio":0.5,"on":true,"none":null,"ResourceVersionX":"x"})");
    auto text = Query();
    ASSERT_TRUE(text);
    auto& rc = RemoteConfig::Instance();
    EXPECT_EQ(rc.ConfigItem<std::string>(ConfigItem::ResourceVersion, "1.0.0"), "1.2.0");
    EXPECT_EQ(rc.Value<int>("limit", 0), 3);
    // The same entry can be read as a number or as text: 3 comes back as 3 above and as "3" here.
    EXPECT_EQ(rc.Value<std::string>("limit", ""), "3");
    EXPECT_EQ(rc.Value<double>("ratio", 0), 0.5);
    // A boolean becomes the text "True" with a capital letter, and Value<bool> accepts that form
    // again.
    EXPECT_EQ(rc.Get("on"), "True");
    EXPECT_TRUE(rc.Value<bool>("on", false));
    EXPECT_EQ(rc.Value<int>("on", -1), -1);  // not convertible
    // The key exists, so Get does not use the default "d"; its result is empty because null has no
    // text. Value does use the default, as the next line shows.
    EXPECT_FALSE(rc.Get("none", "d"));       // stored without text
    EXPECT_EQ(rc.Value<std::string>("none", "d"), "d");
    EXPECT_EQ(rc.Get("ResourceVersion", "absent"), "absent");  // keys are case-sensitive
    // The downloaded text is stored unchanged, which makes it usable as the fallback of a later
    // query.
    EXPECT_EQ(LocalStorage::Instance().GetString("RemoteConfigKey"), *text);
    EXPECT_TRUE(log->Contains("【RemoteConfig】 【Query】 " + cn.Root() + "/remoteconfigs/configs/pc_1.0.json?time="));
    // A second query in the same run meets keys already present and falls back.
    EXPECT_EQ(Query(), text);
    ASSERT_EQ(stats->errors.size(), 1u);
    EXPECT_EQ(stats->errors[0].first, "RemoteConfig");
    Settle();
}

// Broken documents fail as a whole: the stored copy is the result and no item is taken.
TEST_F(ConfigTest, BadRemoteConfigurationFallsBackToTheStoredCopy) {
    WriteService();
    ApiServer::Load();
    // The stored version 0.9 differs from both the served 1.2.0 and the default 1.0.0, so the
    // checks below can tell which source a value came from.
    LocalStorage::Instance().SetString("RemoteConfigKey", R"({"resourceversion":"0.9"})");
    // The first case has a valid item before the nested object, which shows that items read ahead
    // of the error are not kept. The others cover an array value, an empty body, roots of the
    // wrong kind, a cut-off object and very deep nesting.
    const std::string cases[] = {R"({"resourceversion":"1.2.0","nested":{"a":1}})", R"({"a":[1]})", "", "nope", "[]", "\"text\"",
                                 R"({"a":"b")", std::string(50000, '{')};
    for (const auto& body : cases) {
        // Without the reset, items left from an earlier pass could make a query fail for duplicate
        // keys instead of for the body under test.
        RemoteConfig::Instance().ResetForTests();
        stats->errors.clear();
        cn.Serve(RemotePath(), body);
        auto text = Query();
        EXPECT_EQ(text, R"({"resourceversion":"0.9"})") << body.substr(0, 40);
        EXPECT_EQ(RemoteConfig::Instance().ItemCount(), 0u) << body.substr(0, 40);
        // The fallback supplies the text only. Its 0.9 is not turned into an item, so the caller's
        // default is returned.
        EXPECT_EQ(RemoteConfig::Instance().ConfigItem<std::string>(ConfigItem::ResourceVersion, "1.0.0"), "1.0.0");
        EXPECT_EQ(stats->errors.size(), 1u) << body.substr(0, 40);
    }
    Settle();
}

TEST_F(ConfigTest, NetworkFailureUsesTheStoredTextAndItemDefaults) {
    WriteService();
    ApiServer::Load();
    cn.Serve(RemotePath(), R"({"resourceversion":"1.2.0"})");
    ASSERT_TRUE(Query());
    // Next start, no network: the stored text, but the items keep their defaults.
    RemoteConfig::Instance().ResetForTests();
    // Both servers have to stop, because a failed attempt at one region can be repeated at the
    // other.
    cn.Stop();
    en.Stop();
    engine::HttpSettings::SetDefaultTimeout(0.5);
    auto text = Query();
    EXPECT_EQ(text, R"({"resourceversion":"1.2.0"})");
    EXPECT_EQ(RemoteConfig::Instance().ConfigItem<std::string>(ConfigItem::ResourceVersion, "1.0.0"), "1.0.0");
    // An unreachable network is not recorded as an error, unlike a document that arrives and
    // cannot be used.
    EXPECT_TRUE(stats->errors.empty());
    // A device that never succeeded gets nothing.
    LocalStorage::Instance().Clear("RemoteConfigKey");
    EXPECT_FALSE(Query());
}

TEST_F(ConfigTest, NoRegionMeansNoRequestAtAll) {
    // ApiServer::Load was not called, so no region is set and the query has no address to ask.
    // Nothing is stored either, which leaves the result empty.
    auto text = Query();
    EXPECT_FALSE(text);
    EXPECT_TRUE(cn.Requests().empty());
    EXPECT_TRUE(stats->resources.empty());
    auto task = RemoteConfig::Instance().QueryAsyncWithPath("etc/passwd");
    EXPECT_FALSE(test_support::Await(task));
    EXPECT_TRUE(stats->resources.empty());
}

TEST_F(ConfigTest, QueryWithPathFetchesUnderTheRootOnly) {
    WriteService();
    ApiServer::Load();
    cn.Serve("/data/levels.json", "[1,2]");
    auto& rc = RemoteConfig::Instance();
    auto ok = rc.QueryAsyncWithPath("data/levels.json");
    EXPECT_EQ(test_support::Await(ok), "[1,2]");
    // JsonData holds the text fetched by path, so it can be read after the task has ended.
    EXPECT_EQ(rc.JsonData(), "[1,2]");
    auto refused = rc.QueryAsyncWithPath("../outside.json");
    EXPECT_FALSE(test_support::Await(refused));
    std::optional<std::string> delivered;
    bool called = false;
    rc.LoadConfig("data/levels.json", [&](std::optional<std::string> t) {
        called = true;
        delivered = t;
    });
    EXPECT_FALSE(called);  // never inside the call
    // The callback needs frames to run, so the loop goes on until it has set the flag; the locals
    // it captures by reference stay alive that long.
    test_support::RunFrames([&] { return called; });
    EXPECT_EQ(delivered, "[1,2]");
    Settle();
}

// The road of the boot's LoadGame: remote configuration, resource version, every later
// content address under the version.
TEST_F(ConfigTest, BootRoadRecordsTheResourceVersionInLaterAddresses) {
    WriteService();
    ApiServer::Load();
    cn.Serve(RemotePath(), R"({"resourceversion":"3.1.4"})");
    auto text = Query();
    ASSERT_TRUE(text && !text->empty());
    // The version must be set before the read below, because the update's address is built from
    // the current root. The default 1.0.0 would apply if the document had no version.
    ApiServer::SetResourceVersion(RemoteConfig::Instance().ConfigItem<std::string>(ConfigItem::ResourceVersion, "1.0.0"));
    EXPECT_EQ(ApiServer::CDN("", 0), cn.Root() + "/3.1.4");
    cn.Serve("/3.1.4/Config/levels.json", "[]");
    // There is no packaged "levels" file, so the read itself finds nothing. It still starts the
    // update, which saves the served "[]" in the data folder.
    ConfigManager::Instance().Read("levels");
    Settle();
    EXPECT_EQ(cn.Hits("/3.1.4/Config/levels.json"), 1);
    EXPECT_EQ(test_support::ReadAll(data.File("Config/levels.json")), "[]");
}

}  // namespace

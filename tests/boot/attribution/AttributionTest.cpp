// Attribution credentials come from settings, are checked for shape, and never show up in
// messages; the desktop SDK records what the boot hands it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "boot/attribution/AttributionSettings.h"
#include "boot/attribution/DesktopAttributionSdk.h"
#include "engine/core/Log.h"

namespace {

// Loads attribution credentials from a JSON file and from a map of environment-style variables,
// then checks what is accepted, which source wins and how refusals are worded. Load returns an
// empty result on failure and puts the reason in the error string, which the tests search for the
// expected phrase and for leaked values. The last test installs a desktop SDK as the current one,
// makes the boot's calls through the base interface, and reads back what was recorded and logged.
constexpr const char* kToken = "abcdef123456";
constexpr const char* kEvent = "q1w2e3";

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the path is returned. The caller removes the file.
std::string WriteFile(const std::string& name, const std::string& text) {
    auto path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path) << text;
    return path;
}

TEST(AttributionSettingsTest, SourcesAndPrecedence) {
    std::string error;
    std::string file = WriteFile("sprout-attribution-ok.json",
                                 R"({ "appToken": "zzzzzzzzzzzz", "appSecret": [7, 1, 2, 3, 4294967295], "startEventToken": "zzzzzz" })");
    auto fromFile = AttributionSettings::Load({}, file, error);
    ASSERT_TRUE(fromFile) << error;
    EXPECT_EQ(fromFile->appToken, "zzzzzzzzzzzz");
    // The first number of the array is the id and the next four fill info. 4294967295 is the
    // largest value that fits 32 unsigned bits.
    EXPECT_EQ(fromFile->appSecret.secretId, 7);
    EXPECT_EQ(fromFile->appSecret.info[3], 4294967295u);

    // The file is passed again with other values, so each match below shows that the variable
    // wins. The space in "9, 10" is accepted.
    auto fromEnv = AttributionSettings::Load({{"SPROUT_ATTRIBUTION_APP_TOKEN", kToken},
                                              {"SPROUT_ATTRIBUTION_APP_SECRET", "9, 10,11,12,13"},
                                              {"SPROUT_ATTRIBUTION_START_EVENT_TOKEN", kEvent}},
                                             file, error);
    ASSERT_TRUE(fromEnv) << error;
    EXPECT_EQ(fromEnv->appToken, kToken);
    EXPECT_EQ(fromEnv->startEventToken, kEvent);
    EXPECT_EQ(fromEnv->appSecret.secretId, 9);
    EXPECT_EQ(fromEnv->appSecret.info[0], 10u);
    std::remove(file.c_str());
}

// Each bad or missing credential is named; no value appears in the message.
TEST(AttributionSettingsTest, BadCredentialsAreNamedNotShown) {
    struct Case {
        const char* token;
        const char* secret;
        const char* event;
        const char* expected;
    };
    // Each row spoils one credential and keeps the other two valid, so the message can only come
    // from the spoiled one. "ABCDEF123456" has the right length but the wrong case, and 4294967296
    // is one more than 32 bits hold.
    for (Case c : std::vector<Case>{
             {"", "1,2,3,4,5", kEvent, "the app token is missing"},
             {"ABCDEF123456", "1,2,3,4,5", kEvent, "the app token is not 12"},
             {"abcdef12345", "1,2,3,4,5", kEvent, "the app token is not 12"},
             {kToken, "1,2,3,4", kEvent, "the app secret is not"},
             {kToken, "1,2,3,4,4294967296", kEvent, "the app secret is not"},
             {kToken, "1,2,x,4,5", kEvent, "the app secret is not"},
             {kToken, "", kEvent, "the app secret is missing"},
             {kToken, "1,2,3,4,5", "q1w2e", "the start event token is not 6"},
         }) {
        std::string error;
        auto s = AttributionSettings::Load({{"SPROUT_ATTRIBUTION_APP_TOKEN", c.token},
                                            {"SPROUT_ATTRIBUTION_APP_SECRET", c.secret},
                                            {"SPROUT_ATTRIBUTION_START_EVENT_TOKEN", c.event}},
                                           "", error);
        EXPECT_FALSE(s) << c.expected;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // Short values are skipped because an empty string is found in any text, which would fail
        // the rows with a missing credential.
        for (const char* value : {c.token, c.secret, c.event})
            if (std::string(value).size() > 3) {
                EXPECT_EQ(error.find(value), std::string::npos) << error;
            }
    }
    std::string error;
    std::string bad = WriteFile("sprout-attribution-bad.json", "[1, 2]");
    EXPECT_FALSE(AttributionSettings::Load({}, bad, error));
    EXPECT_NE(error.find("is not a JSON object"), std::string::npos);
    std::remove(bad.c_str());
}

TEST(DesktopAttributionSdkTest, RecordsTheBootsCallsAndLogsNoCredential) {
    auto log = std::make_shared<engine::CaptureSink>();
    engine::Log::AddSink(log);
    auto sdk = std::make_shared<DesktopAttributionSdk>();
    // The recorded fields belong to the desktop class and cannot be reached through the base
    // reference that Current returns.
    DesktopAttributionSdk* desktop = sdk.get();
    AttributionSdk::Install(sdk);
    AttributionSdk& current = AttributionSdk::Current();
    current.TrackEvent({kEvent, "{}"});  // before start: dropped
    current.ReadImei();
    current.ReadOaid();
    current.Configure({kToken, AttributionEnvironment::Sandbox, false, AttributionLogLevel::Verbose});
    current.SetAppSecret({5, {1, 2, 3, 4}});
    current.Start();
    current.TrackEvent({kEvent, R"({"gameId":"1"})"});
    EXPECT_TRUE(desktop->imeiRequested && desktop->oaidRequested && desktop->started && desktop->secretSet);
    EXPECT_EQ(desktop->config.environment, AttributionEnvironment::Sandbox);
    // Two events were sent, but only the one after Start is kept. The two device id requests made
    // before Start are recorded all the same.
    ASSERT_EQ(desktop->events.size(), 1u);
    EXPECT_EQ(desktop->events[0].transactionId, R"({"gameId":"1"})");
    EXPECT_TRUE(log->Contains("attribution: started (desktop, sandbox environment)"));
    EXPECT_FALSE(log->Contains(kToken));
    EXPECT_FALSE(log->Contains(kEvent));
    EXPECT_EQ(current.Adid(), "");
    // The installed SDK and the log sinks outlive a test, so both are taken out again.
    AttributionSdk::Install(nullptr);
    engine::Log::RemoveSink(log);
}

}  // namespace

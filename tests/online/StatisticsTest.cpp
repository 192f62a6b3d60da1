// Statistics events on the wire: the query keys and their escaping, three attempts, the
// de-duplicated exceptions, download speed, scene timing and the online timer.
#include "engine/core/Time.h"
#include "online/ApiFacade.h"
#include "tests/online/OnlineFixture.h"

using online::Json;

// The 16 keys after "APIVersion=0.6.0" in their order; escaped values with "+" for spaces, the
// open id's at sign encoded, and the parameter JSON as the last value.
TEST_F(OnlineTest, EventQueryKeysInOrderAndEscaped) {
    online::Api::OPENID = "kid mail@example.cn";
    online::Api::UID = 77;
    StatisticsManager::Instance()->TakeRest(2);
    ASSERT_TRUE(test_support::RunFrames([&] { return !logs.Events("TakeRestEvent").empty(); }, 5));
    auto r = logs.Events("TakeRestEvent").at(0);
    const std::vector<std::string> keys{"APIVersion", "game_id",        "channel",        "login_type",      "client_version",
                                        "bundle_id",  "device_id",      "platform",       "country",         "language",
                                        "service_region", "event_datetime", "event_timestamp", "uid",          "open_id",
                                        "event_name", "event_paramter"};
    EXPECT_EQ(r.keys, keys);
    EXPECT_EQ(r.rawQuery.rfind("APIVersion=0.6.0&game_id=1058&channel=pc&login_type=0&client_version=1.2.3&", 0), 0u);
    EXPECT_NE(r.rawQuery.find("&open_id=kid+mail%40example.cn&"), std::string::npos);
    EXPECT_NE(r.rawQuery.find("&uid=77&"), std::string::npos);
    EXPECT_EQ(r.params["event_name"], "TakeRestEvent");
    EXPECT_EQ(r.params["event_paramter"], R"({"Times":2})");
    EXPECT_NE(r.rawQuery.find("event_paramter=%7b%22Times%22%3a2%7d"), std::string::npos);
    // "yyyy-MM-dd HH:mm:ss:fff", the space sent as "+".
    const std::string& dt = r.params["event_datetime"];
    ASSERT_EQ(dt.size(), 23u);
    EXPECT_EQ(dt[10], ' ');
    EXPECT_EQ(dt[19], ':');
    EXPECT_NE(r.rawQuery.find("event_datetime=" + dt.substr(0, 10) + "+"), std::string::npos);
    // The log line of the send names neither the open id nor the device id.
    Settle();
    EXPECT_TRUE(log->Contains("uri:"));
    EXPECT_FALSE(log->Contains("kid+mail"));
    EXPECT_TRUE(log->Contains("open_id=&"));
    EXPECT_TRUE(log->Contains("device_id=&"));
}

// Three attempts against a failing log service, each logged with the attempts left.
TEST_F(OnlineTest, ThreeAttemptsThenDropped) {
    logs.FailNext(5, 500);
    StatisticsManager::Instance()->Online(60);
    ASSERT_TRUE(test_support::RunFrames([&] { return logs.Events("OnlineEvent").size() >= 3; }, 5));
    Settle();
    test_support::RunFrameCount(10);
    EXPECT_EQ(logs.Events("OnlineEvent").size(), 3u);
    for (int left : {2, 1, 0})
        EXPECT_TRUE(log->Contains("isHttpError: True, isNetworkError: False, Error: ")) << left;
    EXPECT_TRUE(log->Contains("RetryTimes:2"));
    EXPECT_TRUE(log->Contains("RetryTimes:0"));
    EXPECT_FALSE(log->Contains("RetryTimes:-1"));
}

// Download speed in bytes per millisecond, -1 without a duration; exceptions once per trace.
TEST_F(OnlineTest, ResourceSpeedAndExceptionDeduplication) {
    auto* s = StatisticsManager::Instance();
    s->Resource("a", 0, 1000, 0);
    s->Resource("b", 0, 1000, 300);
    s->Exception("boom", "trace-1");
    s->Exception("boom", "trace-1");
    s->Exception("bang", "trace-2");
    s->Exception("boom", "trace-1");
    std::vector<std::string> got;
    for (auto& e : s->Events()) got.push_back(e.name + " " + e.param);
    EXPECT_EQ(got, (std::vector<std::string>{
                       R"(ResourceEvent {"Name":"a","Code":0,"Size":1000,"Time":0,"Speed":-1})",
                       R"(ResourceEvent {"Name":"b","Code":0,"Size":1000,"Time":300,"Speed":3})",
                       R"(ExceptionEvent {"Message":"boom","StackTrace":"trace-1"})",
                       R"(ExceptionEvent {"Message":"bang","StackTrace":"trace-2"})",
                       R"(ExceptionEvent {"Message":"boom","StackTrace":"trace-1"})",
                   }));
}

// SendEvent: text that is not JSON throws to the caller; null is dropped; nothing is "{}".
TEST_F(OnlineTest, SendEventParameterForms) {
    auto* s = StatisticsManager::Instance();
    EXPECT_THROW(s->SendEvent("X", std::optional<std::string>("{nope")), std::exception);
    s->SendEvent("Y", std::optional<std::string>("null"));
    s->SendEvent("Z", std::optional<std::string>());
    ASSERT_FALSE(s->Events().empty());
    EXPECT_EQ(s->Events().back().name, "Z");
    EXPECT_EQ(s->Events().back().param, "{}");
    for (auto& e : s->Events()) EXPECT_NE(e.name, "Y");
}

// Scene timing on game time: two leaves after one entry measure from the same entry, and taps
// between enter and leave are counted.
TEST_F(OnlineTest, SceneLeftTwiceMeasuresFromOneEntry) {
    auto* s = StatisticsManager::Instance();
    // Half-second offsets keep the truncation to whole seconds off the frame boundaries.
    test_support::RunFrameCount(90);
    s->SceneEnter("Hall", SceneType::Hall);
    test_support::RunFrameCount(120);
    s->globalClickedCount += 3;
    s->SceneLeave("Hall", 50, SceneType::Hall);
    test_support::RunFrameCount(60);
    s->SceneLeave("Hall", 60, SceneType::Hall);
    s->SceneStepLeave("Hall", "never", 1, SceneType::Hall);
    std::vector<Json> leaves;
    for (auto& e : s->Events())
        if (e.name == "SceneLeaveEvent" || e.name == "SceneStepLeaveEvent") leaves.push_back(Json::parse(e.param));
    ASSERT_EQ(leaves.size(), 3u);
    EXPECT_EQ(leaves[0]["UseTime"], 2);
    EXPECT_EQ(leaves[0]["ClickedCount"], 3);
    EXPECT_EQ(leaves[1]["UseTime"], 3);
    EXPECT_EQ(leaves[1]["Progress"], 60);
    EXPECT_EQ(leaves[2]["UseTime"], 0);
    EXPECT_EQ(leaves[2]["StepName"], "never");
    EXPECT_EQ(leaves[0]["Type"], 2);
}

// The online event every 60 s of the virtual clock, the first one 60 s after the start.
TEST_F(OnlineTest, OnlineEventEverySixtySeconds) {
    auto* s = StatisticsManager::Instance();
    auto count = [&] {
        return std::count_if(s->Events().begin(), s->Events().end(), [](auto& e) { return e.name == "OnlineEvent"; });
    };
    test_support::RunFrameCount(59 * 60);
    EXPECT_EQ(count(), 0);
    test_support::RunFrameCount(2 * 60);
    EXPECT_EQ(count(), 1);
    test_support::RunFrameCount(60 * 60);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(s->Events().back().param, R"({"Time":60})");
}

// Without a configured log service nothing is sent; the event is still logged.
TEST_F(OnlineTest, NoLogServiceSendsNothing) {
    StatisticsCfg::SetHost("");
    StatisticsManager::Instance()->TakeRest(1);
    Settle();
    EXPECT_TRUE(logs.Requests().empty());
    EXPECT_TRUE(log->Contains("Times = 1, "));
}

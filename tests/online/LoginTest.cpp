// Login, roles, remote data and the plugin bridge as the script facade drives them.
#include <optional>

#include "online/ApiFacade.h"
#include "online/Login.h"
#include "online/PluginUser.h"
#include "tests/online/OnlineFixture.h"
#include "tests/support/FakeNative.h"

using online::Json;
using test_support::ApiServerDouble;

namespace {

struct ScriptReply {
    int64_t code = 0;
    std::string json;
    engine::Value extra;
};

ActionExThree Capture3(std::vector<ScriptReply>& out) {
    return ActionExThree([&out](engine::Value code, engine::Value json, engine::Value extra) {
        out.push_back({code.AsInt(), json.IsString() ? json.AsString() : std::string("<nil>"), extra});
    });
}

ActionExWithTar Capture2(std::vector<ScriptReply>& out) {
    return ActionExWithTar([&out](engine::Value code, engine::Value json) {
        out.push_back({code.AsInt(), json.IsString() ? json.AsString() : std::string("<nil>"), {}});
    });
}

std::string LoginBody(int days, int times) {
    return Json{{"uid", 42},     {"logintype", 1}, {"openid", "kid@example.cn"}, {"session", "S3CR3T"},
                {"days", days},  {"daylogintimes", times}, {"time", 5}, {"roleid", 9}, {"dataversion", "d1"},
                {"roles", Json::array({Json{{"roleid", 9}, {"dataversion", "d1"}}})}}
        .dump();
}

std::vector<std::string> EventNames(const StatisticsManager& s) {
    std::vector<std::string> names;
    for (auto& e : s.Events()) names.push_back(e.name);
    return names;
}

}  // namespace

// A mail login: the request goes out without a session, the reply sets the session, and a
// first-day user is reported as registered before the login.
TEST_F(OnlineTest, MailLoginSetsSessionAndReportsRegistrationFirst) {
    online::Api::UID = 5;
    online::Api::SESSION = "old";
    api.OnCall("userlogin", [](const Json& req) { return ApiServerDouble::Reply(req, 0, LoginBody(1, 1)); });
    std::vector<ScriptReply> replies;
    Api::CallLogin(1, "kid@example.cn", "", "", 1, "pw", Capture3(replies));
    Settle();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].code, 0);
    EXPECT_EQ(Json::parse(replies[0].json)["session"], "S3CR3T");
    EXPECT_EQ(online::Api::UID, 42);
    EXPECT_EQ(online::Api::SESSION, "S3CR3T");
    EXPECT_EQ(online::Api::OPENID, "kid@example.cn");

    const Json sent = api.Requests().at(0).request;
    EXPECT_EQ(sent["uid"], 0);
    EXPECT_EQ(sent["session"], "");
    EXPECT_EQ(sent["cmd"], 100);
    EXPECT_EQ(sent["logintype"], 1);
    EXPECT_EQ(sent["register"], 1);
    EXPECT_EQ(sent["password"], "pw");
    EXPECT_EQ(sent["name"], "");
    EXPECT_EQ(sent["icon"], "");
    EXPECT_EQ(sent["clientversion"], "1.2.3");
    EXPECT_TRUE(sent.contains("devicetype"));

    auto names = EventNames(*StatisticsManager::Instance());
    auto reg = std::find(names.begin(), names.end(), "RegisterUserEvent");
    auto login = std::find(names.begin(), names.end(), "LoginEvent");
    ASSERT_NE(reg, names.end());
    ASSERT_NE(login, names.end());
    EXPECT_LT(reg, login);
    // The session token and the password never reach the log.
    EXPECT_FALSE(log->Contains("S3CR3T"));
    EXPECT_FALSE(log->Contains("\"pw\""));

    // A second login that day reports only the login.
    api.OnCall("userlogin", [](const Json& req) { return ApiServerDouble::Reply(req, 0, LoginBody(1, 2)); });
    size_t before = StatisticsManager::Instance()->Events().size();
    Api::CallLogin(1, "kid@example.cn", "", "", 0, "pw", Capture3(replies));
    Settle();
    std::vector<std::string> after;
    auto& events = StatisticsManager::Instance()->Events();
    for (size_t i = before; i < events.size(); ++i) after.push_back(events[i].name);
    EXPECT_EQ(std::count(after.begin(), after.end(), "RegisterUserEvent"), 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), "LoginEvent"), 1);
}

// A wrong password: the server's code reaches the script, the session stays empty and the login
// kind is the attempted one.
TEST_F(OnlineTest, FailedLoginLeavesSessionEmpty) {
    api.OnCall("userlogin", [](const Json& req) { return ApiServerDouble::Reply(req, -200, ""); });
    online::Api::SESSION = "old";
    std::vector<ScriptReply> replies;
    Api::CallLogin(5, "13800000000", "", "", 0, "bad", Capture3(replies));
    Settle();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].code, -200);
    EXPECT_EQ(replies[0].json, "null");
    EXPECT_EQ(online::Api::SESSION, "");
    EXPECT_EQ(online::Api::UID, 0);
    EXPECT_EQ(online::Api::LOGINTYPE, LoginType::Phone);
}

// Platform logins without a listed plugin of that name answer -1 and send nothing.
TEST_F(OnlineTest, GuestLoginWithoutPluginSendsNothing) {
    UsePlugins(R"({"pc":{}})");
    std::vector<ScriptReply> replies;
    Api::CallLogin(0, "", "", "", 0, "", Capture3(replies));
    Settle();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].code, -1);
    EXPECT_EQ(replies[0].json, "<nil>");
    EXPECT_EQ(api.Count(), 0);
    EXPECT_TRUE(log->Contains("插件为空"));
}

// The plugin choice by name, and plugin settings never logged.
TEST_F(OnlineTest, PluginChoiceByName) {
    UsePlugins(R"({"guest":{"appSecret":"hush-123"},"google":{"clientId":"abc"}})");
    auto& pm = PluginManager::Instance();
    struct Case {
        const char* asked;
        const char* chosen;
    } cases[] = {{"", "guest"}, {"google", "google"}, {"apple", ""}, {"Google", ""}};
    for (auto& c : cases) EXPECT_EQ(pm.CheckUserPluginName(c.asked), c.chosen) << c.asked;
    EXPECT_TRUE(log->Contains("user = "));
    EXPECT_FALSE(log->Contains("hush-123"));
    UsePlugins("");
    EXPECT_EQ(pm.CheckUserPluginName(""), "");
}

// A platform login through the native double: the answer's ids go to the API server, the
// plugin's extra data comes back as the third value; a second login before the first answer
// takes the next answer, and the first caller is not left waiting.
TEST_F(OnlineTest, PlatformLoginThroughNativeBridge) {
    auto runtime = std::make_shared<test_support::FakeAndroidRuntime>();
    auto user = runtime->Class(PluginUser::kNativeClass);
    std::vector<std::vector<NativeValue>> logins;
    user->On("login", [&](const std::vector<NativeValue>& args) {
        logins.push_back(args);
        return NativeValue();
    });
    AndroidRuntime::Install(runtime);
    UsePlugins(R"({"guest":{},"google":{}})");
    api.OnCall("userlogin", [](const Json& req) { return ApiServerDouble::Reply(req, 0, LoginBody(3, 1)); });

    std::vector<ScriptReply> first, second;
    Api::CallLogin(2, "", "", "", 0, "", Capture3(first));
    Api::CallLogin(2, "", "", "", 0, "", Capture3(second));
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(std::get<std::string>(logins[0][0]), "google");
    EXPECT_EQ(std::get<std::string>(logins[0][1]), "");
    EXPECT_EQ(std::get<std::string>(logins[0][2]), "DDOLGameObject");
    EXPECT_EQ(std::get<std::string>(logins[0][3]), "OnLoginCallback");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].code, 1);  // Cancel: overtaken

    // The native side answers through the node's message call.
    engine::Value answer(std::string(R"({"code":0,"openid":"g-77","unionid":"u-1","data":"extra!"})"));
    PluginUser::Instance()->GetNode()->SendMessage("OnLoginCallback", std::span<const engine::Value>(&answer, 1));
    Settle();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].code, 0);
    EXPECT_EQ(second[0].extra.AsString(), "extra!");
    const Json sent = api.Requests().at(0).request;
    EXPECT_EQ(sent["openid"], "g-77");
    EXPECT_EQ(sent["unionid"], "u-1");
    EXPECT_EQ(sent["logindata"], "");
    EXPECT_FALSE(log->Contains("g-77"));

    // A second answer for the same login is ignored.
    PluginUser::Instance()->OnLoginCallback(R"({"code":0})");
    Settle();
    EXPECT_EQ(second.size(), 1u);

    // A non-zero native code is passed on without asking the API server.
    int before = api.Count();
    std::vector<ScriptReply> third;
    Api::CallLogin(0, "", "", "", 0, "", Capture3(third));
    PluginUser::Instance()->OnLoginCallback(R"({"code":7})");
    EXPECT_EQ(third.at(0).code, 7);
    EXPECT_EQ(api.Count(), before);
}

// Logout without any listed plugin still clears the session and reports it.
TEST_F(OnlineTest, LogoutClearsSessionAndReports) {
    UsePlugins("");
    online::Api::UID = 3;
    online::Api::SESSION = "s";
    online::Api::OPENID = "o";
    online::Api::LOGINTYPE = LoginType::Mail;
    Api::LoginOut({});
    EXPECT_EQ(online::Api::UID, 0);
    EXPECT_EQ(online::Api::SESSION, "");
    EXPECT_EQ(online::Api::OPENID, "");
    EXPECT_EQ(online::Api::LOGINTYPE, LoginType::Guest);
    EXPECT_EQ(StatisticsManager::Instance()->Events().back().name, "LogoutEvent");
}

// The other operations: the request each builds and the reply JSON scripts get.
TEST_F(OnlineTest, FacadeOperationsBuildTheirRequests) {
    api.OnCall("remotedata", [](const Json& req) {
        return ApiServerDouble::Reply(req, 0, R"({"roleid":4,"dataversion":"new","data":"blob"})");
    });
    std::vector<ScriptReply> r;
    Api::Commit(4, "local-1", "new", "blob", Capture2(r));
    Api::Query(4, "local-1", Capture2(r));
    Api::RoleCreate(4, true, Capture2(r));
    Api::RoleChange(4, 8, Capture2(r));
    Api::RoleDelete(8, Capture2(r));
    Api::GetVerify(1, "kid@example.cn", Capture2(r));
    Api::GetVerify(5, "138", Capture2(r));
    Api::GetVerify(0, "guest", Capture2(r));  // never answers
    Api::CheckMailCode(1, "kid@example.cn", "0421", Capture2(r));
    Api::ResetPaswd(1, "kid@example.cn", "0421", "newpw", Capture2(r));
    Settle();
    EXPECT_EQ(r.size(), 9u);
    std::map<int, Json> byCmd;
    for (auto& req : api.Requests()) byCmd[req.request["cmd"].get<int>()] = req.request;
    EXPECT_EQ(byCmd[1002]["localdataversion"], "local-1");
    EXPECT_EQ(byCmd[1002]["currentdataversion"], "new");
    EXPECT_EQ(byCmd[1002]["data"], "blob");
    EXPECT_EQ(byCmd[102]["currentroleid"], 4);
    EXPECT_EQ(byCmd[102]["changecurrentrole"], 1);
    EXPECT_EQ(byCmd[104]["roleid"], 8);
    EXPECT_EQ(byCmd[104]["currentroleid"], 4);
    EXPECT_EQ(byCmd[106]["roleid"], 8);
    EXPECT_EQ(byCmd[200]["openid"], "kid@example.cn");
    EXPECT_EQ(byCmd[200]["logintype"], 1);
    EXPECT_EQ(byCmd[206]["openid"], "138");
    EXPECT_EQ(byCmd[204]["mailcode"], 421);
    EXPECT_EQ(byCmd[202]["password"], "newpw");
    EXPECT_EQ(byCmd.count(0), 0u);
    // Replies arrive in completion order; the remote-data ones carry the record's JSON.
    int withData = 0;
    for (auto& e : r) withData += Json::parse(e.json).value("dataversion", "") == "new";
    EXPECT_EQ(withData, 2);
    EXPECT_EQ(api.Requests().size(), 9u);
}

// A verification code that is not a number is a parameter error for the callback, not an error
// in the script, and nothing is sent.
TEST_F(OnlineTest, NonNumericVerificationCodeIsParameterError) {
    std::vector<ScriptReply> r;
    for (const char* code : {"12a", "", " 1", "99999999999", "1.5"}) Api::CheckMailCode(1, "m", code, Capture2(r));
    Api::ResetPaswd(1, "m", "x", "pw", Capture2(r));
    Settle();
    ASSERT_EQ(r.size(), 6u);
    for (auto& e : r) {
        EXPECT_EQ(e.code, -200);
        EXPECT_EQ(e.json, "null");
    }
    EXPECT_EQ(api.Count(), 0);
}

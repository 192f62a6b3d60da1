// The API envelope: exact request bytes, reply matching, pushed messages, server and transport
// failures, and the statistics record that precedes every delivery.
#include <optional>

#include "online/ApiRecords.h"
#include "online/UrlEscape.h"
#include "tests/online/OnlineFixture.h"

using online::Json;
using test_support::ApiServerDouble;

namespace {

struct Delivery {
    int32_t code = 0;
    std::optional<online::RemoteDataResponse> reply;
};

}  // namespace

// The reserved set, control and non-ASCII bytes become lower-case escapes; the space differs
// between a request body and a query value.
TEST(UrlEscapeTest, BodyAndQueryForms) {
    struct Case {
        std::string in, body, query;
    } cases[] = {
        {"data={\"a\":1}", "data%3d%7b%22a%22%3a1%7d", "data%3d%7b%22a%22%3a1%7d"},
        {"a b", "a%20b", "a+b"},
        {"x@y.cn", "x%40y.cn", "x%40y.cn"},
        {"~-_.*()AZaz09", "~-_.*()AZaz09", "~-_.*()AZaz09"},
        {"&;:<>=?'/\\!#%+$,|^[]`", "%26%3b%3a%3c%3e%3d%3f%27%2f%5c%21%23%25%2b%24%2c%7c%5e%5b%5d%60",
         "%26%3b%3a%3c%3e%3d%3f%27%2f%5c%21%23%25%2b%24%2c%7c%5e%5b%5d%60"},
        {"\n\x7f\xe4\xb8\xad", "%0a%7f%e4%b8%ad", "%0a%7f%e4%b8%ad"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(UrlEscape::Body(c.in), c.body) << c.in;
        EXPECT_EQ(UrlEscape::Query(c.in), c.query) << c.in;
        EXPECT_EQ(UrlEscape::Decode(c.query), c.in);
    }
}

// Before any login the request still carries "uid" 0 and an empty "session", the client keys
// and the record's own keys; the body is "data=" + JSON percent-encoded as a whole.
TEST_F(OnlineTest, RequestCarriesSessionAndClientKeysBeforeLogin) {
    online::QueryRemoteDataRequest req;
    req.roleid = 7;
    req.localdataversion = "v 1";
    std::optional<Delivery> got;
    online::Api::Instance()->Call<online::RemoteDataResponse>(
        "remotedata", req, [&](int32_t code, const auto& reply) { got = Delivery{code, reply}; }, 15);
    ASSERT_TRUE(test_support::RunFrames([&] { return got.has_value(); }));
    auto requests = api.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/api/remotedata");
    const Json expected = Json::parse(R"({"uid":0,"session":"","cmd":1000,"logintype":0,"gameid":1058,"channel":"pc",
        "clientversion":"1.2.3","roleid":7,"localdataversion":"v 1"})");
    EXPECT_EQ(requests[0].request, expected);
    EXPECT_EQ(requests[0].rawBody, UrlEscape::Body("data=" + expected.dump()));
    EXPECT_EQ(requests[0].rawBody.rfind("data%3d%7b%22uid%22%3a0%2c%22session%22%3a%22%22", 0), 0u);
    EXPECT_NE(requests[0].rawBody.find("v%201"), std::string::npos);
    EXPECT_EQ(got->code, 0);
    // Nothing the body carries is logged, only the address.
    EXPECT_TRUE(log->Contains("uri = <" + api.Root() + "/remotedata>"));
    EXPECT_FALSE(log->Contains("localdataversion"));
}

// A package with the reply and a pushed message of another command: the caller once, the push
// handler once, and the API-call statistics record before the caller hears of it.
TEST_F(OnlineTest, ReplyAndPushedMessageEachDeliveredOnce) {
    api.OnCall("remotedata", [](const Json& req) {
        return ApiServerDouble::Answer{200, ApiServerDouble::Package({{201, 0, "{}"},
                                                                      {1001, 0, R"({"roleid":7,"dataversion":"3","data":"x"})"}})};
    });
    int pushes = 0;
    online::Api::Instance()->AddHandler<online::EmptyResponse>(201, [&](int32_t code, const auto& r) {
        ++pushes;
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(r.has_value());
    });
    int calls = 0;
    bool statsFirst = false;
    online::QueryRemoteDataRequest req;
    online::Api::Instance()->Call<online::RemoteDataResponse>(
        "remotedata", req,
        [&](int32_t code, const std::optional<online::RemoteDataResponse>& reply) {
            ++calls;
            EXPECT_EQ(code, 0);
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->dataversion, "3");
            auto& events = StatisticsManager::Instance()->Events();
            statsFirst = !events.empty() && events.back().name == "ApiCallEvent" &&
                         events.back().param.find("\"Cmd\":1001,\"ApiCode\":0") != std::string::npos;
        },
        15);
    Settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pushes, 1);
    EXPECT_TRUE(statsFirst);
}

// Failures reach the caller as codes, exactly once: a server code (with -10 running the session
// hook once), an HTTP error, an undecodable answer, and a package without any reply for the call.
TEST_F(OnlineTest, FailuresGiveOneCodeEach) {
    struct Case {
        const char* name;
        ApiServerDouble::Answer answer;
        int32_t code;
        const char* logFragment;
        int sessionHooks;
    } cases[] = {
        {"session", {200, ApiServerDouble::Package({{1001, -10, ""}})}, -10, "QUERYREMOTEDATA_SC: -10", 1},
        {"params", {200, ApiServerDouble::Package({{1001, -200, ""}})}, -200, "QUERYREMOTEDATA_SC: -200", 0},
        {"http 500", {500, "oops"}, 100000002, "isHttpError: True, isNetworkError：False， err ：", 0},
        {"garbage", {200, "<html>not json"}, 100000001, nullptr, 0},
        {"no reply", {200, ApiServerDouble::Package({{201, 0, "{}"}})}, 100000001, nullptr, 0},
        {"empty package", {200, R"({"Count":3,"Data":[]})"}, 100000001, nullptr, 0},
        {"reply body not json", {200, ApiServerDouble::Package({{1001, 0, "{oops"}})}, 100000001, nullptr, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        log->Clear();
        api.OnCall("remotedata", [answer = c.answer](const Json&) { return answer; });
        int hooks = 0;
        online::Api::onSessionError = [&] { ++hooks; };
        std::vector<int32_t> codes;
        online::QueryRemoteDataRequest req;
        online::Api::Instance()->Call<online::RemoteDataResponse>(
            "remotedata", req, [&](int32_t code, const auto& reply) {
                codes.push_back(code);
                EXPECT_FALSE(reply.has_value());
            }, 15);
        Settle();
        ASSERT_EQ(codes.size(), 1u);
        EXPECT_EQ(codes[0], c.code);
        EXPECT_EQ(hooks, c.sessionHooks);
        if (c.logFragment) EXPECT_TRUE(log->Contains(c.logFragment));
    }
}

// A dead server is a network error, not a wait: the caller hears Error once.
TEST_F(OnlineTest, UnreachableServerIsTransportError) {
    api.Stop();
    std::vector<int32_t> codes;
    online::DeleteRoleRequest req;
    online::Api::Instance()->Call<online::DeleteRoleResponse>("userlogin", req,
                                                             [&](int32_t code, const auto&) { codes.push_back(code); }, 15);
    Settle();
    EXPECT_EQ(codes, std::vector<int32_t>{100000002});
    EXPECT_TRUE(log->Contains("isHttpError: False, isNetworkError：True"));
}

// Push handlers: removal by owner keeps the decode type; a command without handlers drops.
TEST_F(OnlineTest, PushHandlersByOwner) {
    auto* a = online::Api::Instance();
    int first = 0, second = 0;
    engine::Value owner1("one"), owner2("two");
    a->AddHandler<online::EmptyResponse>(205, [&](int32_t, const auto&) { ++first; }, owner1);
    a->AddHandler<online::EmptyResponse>(205, [&](int32_t, const auto&) { ++second; }, owner2);
    a->OnEvent(205, 0, std::string("{}"));
    a->RemoveHandler(205, owner1);
    a->OnEvent(205, 0, std::string("{}"));
    a->OnEvent(999, 0, std::string("{}"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_TRUE(a->DecodeType(205));
    a->RemoveAllHandler(owner2);
    a->OnEvent(205, 0, std::string("{}"));
    EXPECT_EQ(second, 2);
}

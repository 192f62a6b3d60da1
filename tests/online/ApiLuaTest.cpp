// A script logs in, queries and commits through `Api`, and an expired session reaches its
// "OnSessionError()" once.
#include "boot/RunEnv.h"
#include "engine/core/CoreTypes.h"
#include "engine/lua/LuaEnv.h"
#include "tests/online/OnlineFixture.h"

using online::Json;
using test_support::ApiServerDouble;

// The mail code check comes first in the log although the script calls it last: "abc" is not a
// number, so it is answered with -200 without a request. That is also why three requests are
// counted, not four.
TEST_F(OnlineTest, ScriptLogsInQueriesAndCommits) {
    api.OnCall("userlogin", [](const Json& req) {
        return ApiServerDouble::Reply(req, 0, R"({"uid":8,"session":"tok","openid":"a@b.c","roleid":3,"roles":[]})");
    });
    // Command 1000 is the query and succeeds. The commit carries another command and gets -10, the
    // reply behind the single count in sessionErrors.
    api.OnCall("remotedata", [](const Json& req) {
        if (req["cmd"] == 1000) return ApiServerDouble::Reply(req, 0, R"({"roleid":3,"dataversion":"v2","data":"{}"})");
        return ApiServerDouble::Reply(req, -10, "");
    });
    engine::LuaEnv env;
    RunEnv::SetScriptEnv(&env);
    env.DoString(R"(
        log = {}
        sessionErrors = 0
        function OnSessionError() sessionErrors = sessionErrors + 1 end
        Api.CallLogin(LoginType.Mail, "a@b.c", "", "", 0, "pw", function(code, json, extra)
            log[#log + 1] = "login " .. code .. " " .. tostring(extra)
            Api.Query(3, "v1", function(c, j)
                log[#log + 1] = "query " .. c .. " " .. j
                Api.Commit(3, "v1", "v2", "{\"stars\":2}", function(c2, j2)
                    log[#log + 1] = "commit " .. c2 .. " " .. j2
                end)
            end)
        end)
        Api.CheckMailCode(1, "a@b.c", "abc", function(c, j) log[#log + 1] = "check " .. c .. " " .. j end)
    )", "online_test");
    // Login, query and commit are chained, each started in the callback of the one before, so
    // there is one Settle per link.
    Settle();
    Settle();
    Settle();
    auto text = [&](int i) { return env.DoString("return log[" + std::to_string(i) + "]", "read").AsString(); };
    EXPECT_EQ(text(1), "check -200 null");
    EXPECT_EQ(text(2), "login 0 nil");
    EXPECT_EQ(text(3), R"(query 0 {"roleid":3,"dataversion":"v2","data":"{}"})");
    EXPECT_EQ(text(4), "commit -10 null");
    EXPECT_EQ(env.DoString("return sessionErrors", "read").AsInt(), 1);
    EXPECT_EQ(online::Api::SESSION, "tok");
    auto requests = api.Requests();
    ASSERT_EQ(requests.size(), 3u);
    // Index 1 is the query, which proves that the session and uid from the login reply are
    // attached to later requests.
    EXPECT_EQ(requests[1].request["session"], "tok");
    EXPECT_EQ(requests[1].request["uid"], 8);
    EXPECT_EQ(requests[2].request["data"], "{\"stars\":2}");
    // RunEnv holds the address of a local, so it is cleared before env is destroyed.
    RunEnv::SetScriptEnv(nullptr);
}

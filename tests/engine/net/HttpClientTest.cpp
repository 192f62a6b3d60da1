// The HTTP client against loopback servers: statuses, time-outs, TLS verification, local files,
// downloads to files, progress on the main thread, cancellation and the refused redirects.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "engine/async/MainThread.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpSettings.h"
#include "engine/net/Md5.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCa.h"
#include "tests/support/TestLoop.h"

using engine::HttpClient;
using engine::HttpError;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::HttpSettings;
using test_support::Await;
using test_support::LoopbackServer;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::ResetWorld();
        HttpSettings::SetCaBundlePath("");
        HttpSettings::SetDefaultTimeout(5);
    }
    void TearDown() override {
        HttpSettings::SetCaBundlePath("");
        HttpSettings::SetDefaultTimeout(0);
    }
    static HttpResponse Get(const std::string& url, double timeout = 0) {
        HttpRequest r;
        r.url = url;
        r.timeoutSeconds = timeout;
        return Await(HttpClient::Get().Send(r));
    }
    LoopbackServer server;
};

// Guards the status-to-error mapping that callers rely on (below 400 is success).
TEST_F(HttpClientTest, StatusesMapToSuccessOrHttpError) {
    server.Serve("/ok", "hello");
    server.Status("/missing", 404);
    server.Status("/forbidden", 403);
    server.Status("/broken", 500);
    struct Case {
        const char* path;
        long status;
        HttpError error;
    } cases[] = {{"/ok", 200, HttpError::None},
                 {"/missing", 404, HttpError::Http},
                 {"/forbidden", 403, HttpError::Http},
                 {"/broken", 500, HttpError::Http}};
    for (const auto& c : cases) {
        HttpResponse r = Get(server.Url(c.path));
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(r.error, c.error) << c.path;
        EXPECT_EQ(r.IsHttpError(), c.error == HttpError::Http) << c.path;
        EXPECT_FALSE(r.IsNetworkError()) << c.path;
    }
    HttpResponse ok = Get(server.Url("/ok"));
    EXPECT_EQ(ok.Text(), "hello");
    EXPECT_EQ(ok.size, 5);
    EXPECT_EQ(ok.md5, engine::Md5::Hex("hello"));
}

// A server that never answers must end in a time-out, not hang the game.
TEST_F(HttpClientTest, SilentServerTimesOut) {
    server.Hang("/slow");
    HttpResponse r = Get(server.Url("/slow"), 0.3);
    EXPECT_EQ(r.error, HttpError::Timeout);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.IsNetworkError());
}

// Nothing listening: a network error, never a crash or a hang. The port is held bound but not
// listening for the whole request, so no server of a test running beside this one can take it.
TEST_F(HttpClientTest, RefusedConnectionIsANetworkError) {
    const int held = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(held, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(held, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::getsockname(held, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x";
    HttpResponse r = Get(url);
    ::close(held);
    EXPECT_EQ(r.error, HttpError::Network);
    EXPECT_FALSE(r.errorText.empty());
}

// TLS: accepted only through a trusted CA and for the right host name.
TEST_F(HttpClientTest, HttpsIsVerifiedAgainstTheConfiguredCa) {
    test_support::TestCa ca;
    LoopbackServer good(ca.Issue({"127.0.0.1", "localhost"}));
    LoopbackServer wrongHost(ca.Issue({"wrong.example"}));
    good.Serve("/x", "secure");
    wrongHost.Serve("/x", "secure");

    HttpResponse untrusted = Get(good.Url("/x"));  // the system store does not know the test CA
    EXPECT_EQ(untrusted.error, HttpError::Network);

    HttpSettings::SetCaBundlePath(ca.CaPath());
    HttpResponse trusted = Get(good.Url("/x"));
    EXPECT_TRUE(trusted.Ok()) << trusted.errorText;
    EXPECT_EQ(trusted.Text(), "secure");

    HttpResponse mismatch = Get(wrongHost.Url("/x"));
    EXPECT_EQ(mismatch.error, HttpError::Network);
    EXPECT_EQ(wrongHost.Hits("/x"), 0);
}

TEST_F(HttpClientTest, FileUrlsReadLocalFiles) {
    test_support::TempDir dir;
    std::string path = dir.Write("a/b.txt", "local text");
    HttpResponse r = Get("file://" + path);
    EXPECT_TRUE(r.Ok()) << r.errorText;
    EXPECT_EQ(r.Text(), "local text");
    HttpResponse missing = Get("file://" + dir.File("none.txt"));
    EXPECT_EQ(missing.error, HttpError::Network);
}

// A redirect must never lead a download into the local file system.
TEST_F(HttpClientTest, RedirectToAFileUrlIsRefused) {
    test_support::TempDir dir;
    std::string secret = dir.Write("secret.txt", "do not leak");
    server.Handle("/jump", [&](const test_support::LoopRequest&, test_support::LoopReply& r) {
        r.status = 302;
        r.location = "file://" + secret;
    });
    server.Serve("/target", "fine");
    server.Handle("/hop", [](const test_support::LoopRequest&, test_support::LoopReply& r) {
        r.status = 302;
        r.location = "/target";
    });
    HttpResponse r = Get(server.Url("/jump"));
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Text().find("leak"), std::string::npos);
    HttpResponse hop = Get(server.Url("/hop"));
    EXPECT_TRUE(hop.Ok());
    EXPECT_EQ(hop.Text(), "fine");
}

// Saving to a file replaces the old copy only when the download is complete and checked.
TEST_F(HttpClientTest, SaveToFileKeepsTheOldCopyOnAnyFailure) {
    test_support::TempDir dir;
    const std::string body(10000, 'z');
    server.Serve("/bundle", body);
    server.Status("/gone", 404);
    const std::string target = dir.File("game/hall/se");
    const std::string good = engine::Md5::Hex(body);
    std::string upper = good;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    struct Case {
        const char* name;
        const char* path;
        std::string md5;
        int64_t size;
        HttpError error;
    } failures[] = {{"wrong md5", "/bundle", std::string(32, '0'), -1, HttpError::Verify},
                    {"wrong size", "/bundle", "", 9999, HttpError::Verify},
                    {"not found", "/gone", "", -1, HttpError::Http}};
    dir.Write("game/hall/se", "old copy");
    for (const auto& c : failures) {
        HttpRequest r;
        r.url = server.Url(c.path);
        r.saveToFile = target;
        r.expectMd5 = c.md5;
        r.expectSize = c.size;
        HttpResponse res = Await(HttpClient::Get().Send(r));
        EXPECT_EQ(res.error, c.error) << c.name;
        EXPECT_EQ(test_support::ReadAll(target), "old copy") << c.name;
    }
    HttpRequest ok;
    ok.url = server.Url("/bundle");
    ok.saveToFile = target;
    ok.expectMd5 = upper;  // any letter case
    ok.expectSize = static_cast<int64_t>(body.size());
    HttpResponse res = Await(HttpClient::Get().Send(ok));
    ASSERT_TRUE(res.Ok()) << res.errorText;
    EXPECT_TRUE(res.Text().empty());
    EXPECT_EQ(res.size, 10000);
    EXPECT_EQ(test_support::ReadAll(target), body);
    // No temporary files are left beside the target.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.File("game/hall"))) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(HttpClientTest, ProgressIsReportedOnTheMainThreadWhileRunning) {
    const std::string body(64 * 1024, 'p');
    server.Handle("/big", [&](const test_support::LoopRequest&, test_support::LoopReply& r) {
        r.body = body;
        r.chunkSize = 8 * 1024;
        r.chunkDelayMs = 20;
    });
    std::vector<float> seen;
    bool offMain = false;
    HttpRequest req;
    req.url = server.Url("/big");
    req.onProgress = [&](float p) {
        offMain |= !engine::MainThread::IsMainThread();
        seen.push_back(p);
    };
    HttpResponse r = Await(HttpClient::Get().Send(req));
    ASSERT_TRUE(r.Ok()) << r.errorText;
    EXPECT_FALSE(offMain);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.back(), 0.f);
    EXPECT_LE(seen.back(), 1.f);
}

TEST_F(HttpClientTest, CancelEndsARunningRequest) {
    server.Hang("/slow");
    HttpRequest req;
    req.url = server.Url("/slow");
    auto f = HttpClient::Get().Send(req);
    test_support::RunFrameCount(3);
    req.cancel.Cancel();
    HttpResponse r = Await(f, 2.0);
    EXPECT_EQ(r.error, HttpError::Cancelled);
    EXPECT_EQ(HttpClient::Get().Active(), 0u);
}

TEST_F(HttpClientTest, MemoryBodiesAreBounded) {
    server.Serve("/big", std::string(1000, 'x'));
    HttpRequest req;
    req.url = server.Url("/big");
    req.maxBodyBytes = 100;
    HttpResponse r = Await(HttpClient::Get().Send(req));
    EXPECT_EQ(r.error, HttpError::TooLarge);
    EXPECT_TRUE(r.Text().empty());
}

TEST_F(HttpClientTest, FormPostIsUrlEncoded) {
    std::string received;
    server.Handle("/api", [&](const test_support::LoopRequest& q, test_support::LoopReply& r) {
        received = q.body;
        r.body = "{\"ok\":1}";
    });
    HttpRequest req;
    req.method = engine::HttpMethod::Post;
    req.url = server.Url("/api");
    req.form = {{"data", "{\"a\":\"b c&d\"}"}};
    HttpResponse r = Await(HttpClient::Get().Send(req));
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(received, "data=%7B%22a%22%3A%22b%20c%26d%22%7D");
    EXPECT_EQ(r.Text(), "{\"ok\":1}");
}

TEST_F(HttpClientTest, EmptyOrUnsupportedUrlsFailAsInvalid) {
    for (const char* url : {"", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        HttpResponse r = Get(url);
        EXPECT_EQ(r.error, HttpError::Invalid) << url;
    }
}

// The blocking form serves worker threads; it must not need the frame loop.
TEST_F(HttpClientTest, FetchWorksOnAWorkerThread) {
    server.Serve("/x", "worker");
    HttpResponse r;
    std::thread t([&] {
        HttpRequest req;
        req.url = server.Url("/x");
        r = HttpClient::Fetch(req);
    });
    t.join();
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Text(), "worker");
}


// Resumable downloads: what is in the file already is kept when the server sends the rest (206),
// replaced when it sends everything (200), and the MD5 always covers the whole file.
TEST_F(HttpClientTest, ResumableFilesAskForTheRestAndStartOverOn200) {
    test_support::TempDir dir;
    const std::string body = std::string(5000, 'a') + std::string(5000, 'b');
    server.Serve("/ranged", body);
    server.Handle("/whole", [body](const test_support::LoopRequest&, test_support::LoopReply& r) {
        r.body = body;
        r.ignoreRange = true;
    });
    dir.Write("src.bin", body);
    struct Case {
        const char* name;
        std::string url;
        std::string already;
        std::string range;  // the Range header sent; "" for none
    } cases[] = {
        {"fresh", server.Url("/ranged"), "", ""},
        {"206", server.Url("/ranged"), body.substr(0, 3000), "bytes=3000-"},
        {"200", server.Url("/whole"), body.substr(0, 3000), "bytes=3000-"},
        {"file", "file://" + dir.File("src.bin"), body.substr(0, 7000), ""},
    };
    for (auto& c : cases) {
        const std::string target = dir.File(std::string(c.name) + ".download");
        if (!c.already.empty()) dir.Write(std::string(c.name) + ".download", c.already);
        const size_t before = server.Requests().size();
        HttpRequest req;
        req.url = c.url;
        req.resumableFile = target;
        req.expectSize = static_cast<int64_t>(body.size());
        req.expectMd5 = engine::Md5::Hex(body);
        HttpResponse r = Await(HttpClient::Get().Send(req));
        EXPECT_TRUE(r.Ok()) << c.name << ": " << r.errorText;
        EXPECT_EQ(r.size, static_cast<int64_t>(body.size())) << c.name;
        EXPECT_EQ(r.md5, engine::Md5::Hex(body)) << c.name;
        EXPECT_TRUE(test_support::ReadAll(target) == body) << c.name;
        auto requests = server.Requests();
        if (requests.size() > before) {
            EXPECT_EQ(requests.back().range, c.range) << c.name;
        }
    }
}

TEST_F(HttpClientTest, ACutTransferKeepsItsPartAndAFailedCheckRemovesIt) {
    test_support::TempDir dir;
    const std::string body(20000, 'x');
    server.Handle("/cut", [body](const test_support::LoopRequest& q, test_support::LoopReply& r) {
        r.body = body;
        if (q.range.empty()) r.cutAfter = 8192;
    });
    const std::string target = dir.File("b.download");
    HttpRequest req;
    req.url = server.Url("/cut");
    req.resumableFile = target;
    req.expectSize = static_cast<int64_t>(body.size());
    HttpResponse first = Await(HttpClient::Get().Send(req));
    EXPECT_EQ(first.error, HttpError::Network);
    const auto kept = std::filesystem::file_size(target);
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, body.size());
    HttpResponse second = Await(HttpClient::Get().Send(req));
    EXPECT_TRUE(second.Ok()) << second.errorText;
    EXPECT_EQ(server.Requests().back().range, "bytes=" + std::to_string(kept) + "-");
    EXPECT_TRUE(test_support::ReadAll(target) == body);

    // Other bytes than expected: the file goes, so nothing wrong is ever resumed.
    req.expectMd5 = engine::Md5::Hex("something else");
    req.url = server.Url("/whole");
    server.Serve("/whole", body);
    std::filesystem::remove(target);
    HttpResponse bad = Await(HttpClient::Get().Send(req));
    EXPECT_EQ(bad.error, HttpError::Verify);
    EXPECT_FALSE(std::filesystem::exists(target));
}

// A stall limit lets a slow body finish as long as bytes keep coming; a whole-transfer limit
// of the same length does not.
TEST_F(HttpClientTest, AStallLimitOnlyEndsTransfersThatStopMoving) {
    server.Handle("/slow", [](const test_support::LoopRequest&, test_support::LoopReply& r) {
        r.body = std::string(3000, 's');
        r.chunkSize = 250;
        r.chunkDelayMs = 250;  // about 3 s in all
    });
    HttpRequest req;
    req.url = server.Url("/slow");
    req.timeoutSeconds = 2;
    HttpResponse whole = Await(HttpClient::Get().Send(req));
    EXPECT_EQ(whole.error, HttpError::Timeout);
    req.stallTimeout = true;
    HttpResponse stall = Await(HttpClient::Get().Send(req));
    EXPECT_TRUE(stall.Ok()) << stall.errorText;
    EXPECT_EQ(stall.size, 3000);
    server.Hang("/silent");
    req.url = server.Url("/silent");
    HttpResponse silent = Await(HttpClient::Get().Send(req));
    EXPECT_EQ(silent.error, HttpError::Timeout);
}

}  // namespace

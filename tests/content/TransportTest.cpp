// The download transport: attempts, region switching, statistics records, local files, progress,
// and the sequential loader.
#include <filesystem>
#include <atomic>

#include "ContentFixture.h"
#include "content/CertHandler.h"
#include "content/HttpLoader.h"
#include "content/WebRequestAsync.h"
#include "engine/net/Md5.h"
#include "tests/support/TestCa.h"

namespace {

using TransportTest = ContentTest;

// Runs one download to its end. The wait of 20 seconds leaves room for several attempts, each of
// which may use up the request timeout.
std::optional<WebResponse> Download(const std::string& url, std::function<void(float)> progress = {}) {
    auto task = WebRequestAsync::Get(url, std::move(progress));
    return test_support::Await(task, 20.0);
}

// A missing file is final: one attempt, no region switch, no retry lines; the record says 404.
TEST_F(TransportTest, NotFoundStopsAfterOneAttempt) {
    WriteService();
    ApiServer::Load();
    // Load starts an update of the service file in the background, which leaves a statistics
    // record of its own. Once it has finished, the last record belongs to the download under test.
    Settle();
    cn.Status("/Version.txt", 404);
    auto r = Download(cn.Url("/Version.txt"));
    EXPECT_FALSE(r);
    EXPECT_EQ(cn.Hits("/Version.txt"), 1);
    EXPECT_EQ(en.Hits("/Version.txt"), 0);
    EXPECT_EQ(log->Count("Retry ["), 0u);
    EXPECT_FALSE(LocalStorage::Instance().HasKey("CurrentCdnRegionKey"));
    // Has to be an ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(stats->resources.empty());
    EXPECT_EQ(stats->resources.back().name, cn.Url("/Version.txt"));
    EXPECT_EQ(stats->resources.back().code, 404);
    EXPECT_EQ(stats->resources.back().size, 0);
}

// Three silent attempts: nothing, three retry lines, three switches, the later attempts at the
// other region, and the switch kept for the next start.
TEST_F(TransportTest, ThreeTimeOutsGiveNothingAndSwitchRegion) {
    WriteService();
    ApiServer::Load();
    Settle();
    // Set only after the service update has settled, so the short limit applies to the three
    // attempts alone, which take about 0.6 seconds together.
    engine::HttpSettings::SetDefaultTimeout(0.2);
    cn.Hang("/hall/Version.txt");
    en.Hang("/hall/Version.txt");
    auto r = Download(cn.Url("/hall/Version.txt"));
    EXPECT_FALSE(r);
    EXPECT_EQ(log->Count("Retry [" + cn.Url("/hall/Version.txt") + "] times: "), 3u);
    // The number in the retry line counts down from 3 to 1.
    for (int n : {3, 2, 1}) EXPECT_TRUE(log->Contains("times: " + std::to_string(n))) << n;
    // Each failure reports a switch to the "en" root, and the region does not swing back to "cn".
    // That gives one request at "cn" and two at "en".
    EXPECT_EQ(log->Count("【Service URI ChangeRegion】 region = " + en.Root()), 3u);
    EXPECT_EQ(cn.Hits("/hall/Version.txt"), 1);
    EXPECT_EQ(en.Hits("/hall/Version.txt"), 2);
    // No status line ever arrived, so the record carries 0 and not an HTTP code.
    EXPECT_EQ(stats->resources.back().code, 0);
    EXPECT_EQ(LocalStorage::Instance().GetString("CurrentCdnRegionKey"), en.Root());

    // A restart: the switch still applies to every "cn" address.
    ApiServer::ResetForTests();
    ApiServer::Load();
    EXPECT_EQ(ApiServer::CheckRegion(cn.Url("/a/b")), en.Url("/a/b"));
    EXPECT_EQ(ApiServer::CheckRegion(en.Url("/a/b")), en.Url("/a/b"));
}

// Unlike a 404, a 500 is worth another attempt. The address asked for is still the "cn" one; the
// transport moves it to "en" itself.
TEST_F(TransportTest, AServerErrorRetriesAtTheOtherRegion) {
    WriteService();
    ApiServer::Load();
    Settle();
    cn.Status("/x.json", 500);
    en.Serve("/x.json", "from en");
    auto r = Download(cn.Url("/x.json"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Text(), "from en");
    EXPECT_EQ(log->Count("Retry ["), 1u);
    // A success does not overwrite the code of the failed attempt. The record therefore pairs 500
    // with the 7 bytes of "from en" that were received in the end.
    EXPECT_EQ(stats->resources.back().code, 500);  // the last failure
    EXPECT_EQ(stats->resources.back().size, 7);
}

TEST_F(TransportTest, ALocalPathIsReadAsAFileUrl) {
    std::string path = data.Write("local/config.json", "{\"a\":1}");
    auto r = Download(path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Text(), "{\"a\":1}");
    EXPECT_EQ(stats->resources.back().name, "file://" + path);
    EXPECT_EQ(stats->resources.back().code, 0);
    EXPECT_TRUE(log->Contains("【Profiler】 【Sample】 Data: [WebRequestAsync:GetAsync]"));
}

TEST_F(TransportTest, ProgressReachesTheCallerOnTheMainThread) {
    // The body is sent as 8 chunks of 4096 bytes with a pause of 15 milliseconds between them,
    // which spreads the transfer over time so that progress can be seen before the end.
    cn.Handle("/big", [](const test_support::LoopRequest&, test_support::LoopReply& r) {
        r.body.assign(32 * 1024, 'b');
        r.chunkSize = 4096;
        r.chunkDelayMs = 15;
    });
    int calls = 0;
    bool offMain = false;
    auto r = Download(cn.Url("/big"), [&](float) {
        ++calls;
        // Collects over all calls, so a single one on another thread is enough to fail the test.
        offMain |= !engine::MainThread::IsMainThread();
    });
    ASSERT_TRUE(r);
    EXPECT_GT(calls, 0);
    EXPECT_FALSE(offMain);
}

TEST_F(TransportTest, DownloadToAFileWithChecks) {
    const std::string body = "bundle bytes";
    cn.Serve("/hall/se", body);
    WebRequestOptions options;
    // The parent folders do not exist yet, so the download has to create them. The size and the
    // MD5 are taken from the body and must both match.
    options.saveToFile = data.File("game/hall/se");
    options.expectSize = static_cast<int64_t>(body.size());
    options.expectMd5 = engine::Md5::Hex(body);
    auto task = WebRequestAsync::Get(cn.Url("/hall/se") + "?md5=" + options.expectMd5, {}, options);
    auto r = test_support::Await(task);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->savedPath, options.saveToFile);
    EXPECT_EQ(test_support::ReadAll(options.saveToFile), body);
    // The body has 12 bytes. The check must fail before the target is replaced, because the good
    // file from the first download has to survive.
    options.expectSize = 3;  // a wrong size fails every attempt and keeps the file
    auto bad = WebRequestAsync::Get(cn.Url("/hall/se"), {}, options);
    EXPECT_FALSE(test_support::Await(bad));
    EXPECT_EQ(test_support::ReadAll(options.saveToFile), body);
    // The server answered normally, so -1 marks a failed check as distinct from an HTTP code and
    // from the 0 of a timeout.
    EXPECT_EQ(stats->resources.back().code, -1);
}

TEST_F(TransportTest, HttpsThroughTheTestCaAndNotWithoutIt) {
    test_support::TestCa ca;
    test_support::LoopbackServer secure(ca.Issue());
    secure.Serve("/x", "tls");
    // The issuing authority is not known yet, so the connection fails and no body is delivered.
    // The same address succeeds once the bundle is set, which shows that trust was the only
    // obstacle.
    auto refused = Download(secure.Url("/x"));
    EXPECT_FALSE(refused);
    engine::HttpSettings::SetCaBundlePath(ca.CaPath());
    auto accepted = Download(secure.Url("/x"));
    // The bundle path is process-wide. It is cleared before the ASSERT, because a failing ASSERT
    // leaves the test at once and would skip the line.
    engine::HttpSettings::SetCaBundlePath("");
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->Text(), "tls");
}

TEST_F(TransportTest, CertHandlerValidatesChainAndHostName) {
    test_support::TestCa ca;
    // The certificate covers one address and one host name, so both forms of a host can be checked
    // against the same text.
    auto good = test_support::ReadAll(ca.Issue({"127.0.0.1", "cdn.test"}).certPath);
    CertHandler handler;
    EXPECT_FALSE(handler.ValidateCertificate(good, "cdn.test"));  // untrusted CA
    engine::HttpSettings::SetCaBundlePath(ca.CaPath());
    EXPECT_TRUE(handler.ValidateCertificate(good, "cdn.test"));
    EXPECT_TRUE(handler.ValidateCertificate(good, "127.0.0.1"));
    // The chain is valid here and only the name does not match, so this shows that the host is
    // checked separately.
    EXPECT_FALSE(handler.ValidateCertificate(good, "other.test"));
    EXPECT_FALSE(handler.ValidateCertificate("not a certificate", "cdn.test"));
    engine::HttpSettings::SetCaBundlePath("");
}

// Tasks run one at a time: the second request reaches the server only after the first
// callback returned; every callback runs once.
TEST_F(TransportTest, HttpLoaderRunsTasksStrictlyInOrder) {
    // These flags are atomic because the server's handler may run on a different thread from the
    // callbacks.
    std::atomic<bool> firstReturned{false};
    std::atomic<bool> secondSawFirst{false};
    cn.Serve("/a", "first");
    cn.Handle("/b", [&](const test_support::LoopRequest&, test_support::LoopReply& r) {
        secondSawFirst = firstReturned.load();
        r.body = "second";
    });
    std::vector<std::string> order;
    auto& loader = HttpLoader::Instance();
    loader.AsyncRequest(cn.Url("/a"), std::nullopt, std::nullopt, [&](const Message& m) {
        order.push_back(m.Content().AsString());
        // Set as the last step of the first callback. If the loader sent the second request any
        // earlier, the handler of "/b" would still read false.
        firstReturned = true;
    });
    loader.AsyncRequest(cn.Url("/b"), std::nullopt, std::nullopt, [&](const Message& m) { order.push_back(m.Content().AsString()); });
    EXPECT_TRUE(test_support::RunFrames([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(secondSawFirst);
    // The queue must be empty at the end, since the loader is a singleton and would carry
    // leftovers into the next test.
    EXPECT_EQ(loader.Pending(), 0u);
}

TEST_F(TransportTest, HttpLoaderChecksMd5AndSaves) {
    const std::string body = "version text";
    // Both variables start as the digest; only this one is then changed to capitals, and the other
    // keeps the form that Md5::Hex returns.
    std::string upper = engine::Md5::Hex(body);
    std::string lower = upper;
    // The cast to unsigned char is needed because toupper is undefined for negative values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    cn.Serve("/v", body);
    cn.Status("/gone", 404);
    struct Case {
        const char* name;
        std::string url;
        std::optional<std::string> md5;
        std::optional<std::string> save;
        HttpLoaderCode status;
    } cases[] = {{"no check", cn.Url("/v"), std::nullopt, std::nullopt, HttpLoaderCode::Ok},
                 {"upper-case md5", cn.Url("/v"), upper, std::nullopt, HttpLoaderCode::Ok},
                 {"lower-case md5", cn.Url("/v"), lower, std::nullopt, HttpLoaderCode::Error},
                 {"saved", cn.Url("/v"), std::nullopt, std::string("dl/v.txt"), HttpLoaderCode::Ok},
                 {"outside the data folder", cn.Url("/v"), std::nullopt, std::string("../v.txt"), HttpLoaderCode::Error},
                 {"not found", cn.Url("/gone"), std::nullopt, std::nullopt, HttpLoaderCode::Error}};
    // The results are message-centre messages: name, sender, "Status", "Dsp" and the content.
    struct Seen {
        std::string name, sender;
        int status = -1;
        std::string dsp, content;
    };
    std::vector<Seen> results;
    // The tasks are queued at once but run one after another. The results therefore arrive in the
    // order of the cases, and the same index can be used for both.
    for (auto& c : cases)
        HttpLoader::Instance().AsyncRequest(c.url, c.md5, c.save, [&](const Message& m) {
            // The default of -1 makes a message without "Status" visible, because it would not
            // match the expected code.
            results.push_back({m.Name(), m.Sender().AsString(), static_cast<int>(m.Get("Status").AsInt(-1)), m.Get("Dsp").AsString(),
                               m.Content().AsString()});
        });
    // Stops the test if a result is missing, since the loop below indexes the results by case.
    ASSERT_TRUE(test_support::RunFrames([&] { return results.size() == std::size(cases); }));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(results[i].status, static_cast<int>(cases[i].status)) << cases[i].name;
        EXPECT_EQ(results[i].name, "HTTP_LOADER") << cases[i].name;
        EXPECT_EQ(results[i].sender, "HttpLoader") << cases[i].name;
    }
    EXPECT_EQ(results[0].content, body);
    // "Server" is the digest the caller expected, and "Load" is the one computed from the received
    // body.
    EXPECT_EQ(results[2].dsp, "VerifyError Server:" + lower + " Load:" + upper);
    // When a target is given, the body goes to the file below the data folder and the message
    // content stays empty.
    EXPECT_EQ(results[3].content, "");
    EXPECT_EQ(test_support::ReadAll(data.File("dl/v.txt")), body);
    EXPECT_FALSE(results[5].dsp.empty());

    // A saved body with the lower-case MD5 fails the same way and is not saved.
    results.clear();
    // Combines a target with a failing digest. The check has to come before the file is put in
    // place, or "dl/w.txt" would exist afterwards.
    HttpLoader::Instance().AsyncRequest(cn.Url("/v"), lower, std::string("dl/w.txt"), [&](const Message& m) {
        results.push_back({m.Name(), "", static_cast<int>(m.Get("Status").AsInt(-1)), m.Get("Dsp").AsString(), ""});
    });
    ASSERT_TRUE(test_support::RunFrames([&] { return results.size() == 1; }));
    EXPECT_EQ(results[0].status, static_cast<int>(HttpLoaderCode::Error));
    EXPECT_EQ(results[0].dsp, "VerifyError Server:" + lower + " Load:" + upper);
    EXPECT_FALSE(std::filesystem::exists(data.File("dl/w.txt")));
}

}  // namespace

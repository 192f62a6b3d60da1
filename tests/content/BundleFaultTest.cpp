// Bundle updates against a loopback content network with faults: unusable remote version files,
// a partial failure followed by a second call, a large bundle cut in the middle, two sets
// committing, an update killed between staging and commit, journals that do not agree with
// their version text, leftovers of interrupted writes, signed sets.
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "BundleFixture.h"
#include "content/ContentSignature.h"
#include "content/HotfixCommit.h"
#include "content/PartialFiles.h"
#include "content/RemoteConfig.h"
#include "engine/net/HttpSettings.h"
#include "engine/net/Md5.h"
#include "tests/support/TestSigningKey.h"

using test_support::ReadAll;
namespace fs = std::filesystem;

namespace {

const BundleTest::Files kFaultHall = {{"hall/se", "sound effects"}, {"hall/ui", "user interface"}, {"hall/map", "the map"}};

class FaultTest : public BundleTest {
protected:
    void TearDown() override {
        ContentSignature::SetPublicKeyFile("");
        BundleTest::TearDown();
    }
    // A remote version file describing kFaultHall with one entry replaced.
    void PublishWith(const std::string& key, const FileVersionInfo& entry) {
        VersionConfig v = Describe(2, kFaultHall);
        v.FileInfoDict[key] = entry;
        cdn.Serve(RemotePath("hall/Version.txt"), v.ToJson());
        for (auto& [name, bytes] : kFaultHall) cdn.Serve(RemotePath(name), bytes);
    }
    // Staged files as a run killed after its downloads leaves them.
    void Stage(const std::string& name, const std::string& bytes) { data.Write("game/" + name + ".download", bytes); }
    std::string Staged(const std::string& name) const { return Hotfix(name) + ".download"; }
    // Requests for `name` and the Range header of each.
    std::vector<std::string> Ranges(const std::string& name) const {
        std::vector<std::string> out;
        for (auto& r : cdn.Requests())
            if (r.path == RemotePath(name)) out.push_back(r.range);
        return out;
    }
};

TEST_F(FaultTest, ARemoteVersionFileWithOneUnusableEntryIsTreatedAsMissing) {
    const std::string md5(32, 'a');
    struct Case {
        const char* what;
        std::string key;
        FileVersionInfo entry;
        const char* named;  // what the error line must name
    } cases[] = {
        {"dot-dot", "hall/../../x", {"hall/../../x", md5, 3}, "hall/../../x"},
        {"absolute", "/tmp/x", {"/tmp/x", md5, 3}, "/tmp/x"},
        {"backslash", "hall\\x", {"hall\\x", md5, 3}, "hall\\x"},
        {"nul", std::string("hall/x\0y", 8), {std::string("hall/x\0y", 8), md5, 3}, "hall/x"},
        {"md5", "hall/bad", {"hall/bad", "x&y=1#", 3}, "hall/bad"},
        {"size", "hall/huge", {"hall/huge", md5, int64_t{1} << 40}, "hall/huge"},
        {"negative size", "hall/neg", {"hall/neg", md5, -1}, "hall/neg"},
    };
    Package("hall", 1, kFaultHall);
    for (auto& c : cases) {
        RemoteBundleManager::Instance().ResetForTests();
        PublishWith(c.key, c.entry);
        log->Clear();
        EXPECT_TRUE(Update("hall")) << c.what;  // the packaged set is still usable
        EXPECT_TRUE(log->Contains("the remote \"Version.txt\" is unusable and treated as missing")) << c.what;
        EXPECT_TRUE(log->Contains(c.named)) << c.what;
        EXPECT_TRUE(log->Contains("hall remote = False, local = True")) << c.what;
    }
    EXPECT_EQ(BundleHits(kFaultHall), 0);
    EXPECT_FALSE(fs::exists(Hotfix("hall/Version.txt")));
    // Without any local set there is nothing usable.
    fs::remove_all(assets.File("hall"));
    RemoteBundleManager::Instance().ResetForTests();
    EXPECT_FALSE(Update("hall"));
}

TEST_F(FaultTest, AfterAPartialFailureTheNextCallAsksForWhatIsMissing) {
    Publish("hall", 1, kFaultHall);
    // The map breaks off after three bytes, and every later attempt is refused.
    cdn.Handle(RemotePath("hall/map"), [](const test_support::LoopRequest& q, test_support::LoopReply& r) {
        r.body = kFaultHall.at("hall/map");
        if (q.range.empty()) r.cutAfter = 3;
        else r.status = 503;
    });
    EXPECT_FALSE(Update("hall"));
    EXPECT_EQ(ReadAll(Staged("hall/map")), "the");  // the part that arrived is kept
    auto& m = RemoteBundleManager::Instance();
    EXPECT_FALSE(m.isBundleSetChecked("hall"));
    EXPECT_TRUE(fs::exists(Staged("hall/se")));  // kept for the next attempt
    EXPECT_FALSE(fs::exists(Hotfix("hall/Version.txt")));
    const int se = cdn.Hits(RemotePath("hall/se")), ui = cdn.Hits(RemotePath("hall/ui"));

    // Within the hour: the set is looked at again, the failed bundle is asked for again, and the
    // bundles that arrived are used from their staged files.
    cdn.Serve(RemotePath("hall/map"), kFaultHall.at("hall/map"));
    EXPECT_TRUE(Update("hall"));
    EXPECT_EQ(cdn.Hits(RemotePath("hall/se")), se);
    EXPECT_EQ(cdn.Hits(RemotePath("hall/ui")), ui);
    EXPECT_EQ(Ranges("hall/map").back(), "bytes=3-");
    for (auto& [name, bytes] : kFaultHall) EXPECT_EQ(ReadAll(Hotfix(name)), bytes) << name;
    EXPECT_TRUE(m.isBundleSetChecked("hall"));
    for (auto& [name, bytes] : kFaultHall) EXPECT_FALSE(fs::exists(Staged(name))) << name;
}

TEST_F(FaultTest, ALargeBundleIsFetchedOnceAndResumedAfterACut) {
    std::string big(40 << 20, '\0');
    for (size_t i = 0; i < big.size(); i += 4096) big[i] = static_cast<char>(i / 4096);
    Publish("hall", 1, {{"hall/big", big}});
    ASSERT_TRUE(Update("hall", 0));
    EXPECT_EQ(Ranges("hall/big"), std::vector<std::string>{""});  // once, from the first byte
    EXPECT_TRUE(ReadAll(Hotfix("hall/big")) == big);

    // The next version's transfer breaks after 12 MiB; the retry asks only for the rest.
    RemoteBundleManager::Instance().ResetForTests();
    std::string next = big;
    next[5] = 'x';
    next[next.size() - 5] = 'y';
    Publish("hall", 2, {{"hall/big", next}});
    cdn.Handle(RemotePath("hall/big"), [next](const test_support::LoopRequest& q, test_support::LoopReply& r) {
        r.body = next;
        if (q.range.empty()) r.cutAfter = 12 << 20;
    });
    ASSERT_TRUE(Update("hall", 0));
    auto ranges = Ranges("hall/big");
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[1], "");
    EXPECT_EQ(ranges[2].rfind("bytes=", 0), 0u);
    EXPECT_NE(ranges[2], "bytes=0-");
    EXPECT_TRUE(ReadAll(Hotfix("hall/big")) == next);
}

TEST_F(FaultTest, ASlowBundleFinishesAsLongAsBytesKeepComing) {
    engine::HttpSettings::SetDefaultTimeout(2);
    const std::string slow(3000, 's');
    Publish("hall", 1, {{"hall/slow", slow}});
    cdn.Handle(RemotePath("hall/slow"), [slow](const test_support::LoopRequest&, test_support::LoopReply& r) {
        r.body = slow;
        r.chunkSize = 250;
        r.chunkDelayMs = 250;  // 3 s in all, never 2 s without a byte
    });
    EXPECT_TRUE(Update("hall"));
    EXPECT_EQ(ReadAll(Hotfix("hall/slow")), slow);
}

TEST_F(FaultTest, AKillBetweenStagingAndCommitReusesWhatWasStaged) {
    Publish("hall", 1, kFaultHall);
    ASSERT_TRUE(Update("hall"));
    Files next = {{"hall/se", "new effects"}, {"hall/ui", "new interface"}, {"hall/map", "a new map"}, {"hall/extra", "more"}};
    VersionConfig v2 = Publish("hall", 2, next);
    // What a run killed after staging leaves: whole and checked, other bytes of the same size,
    // the first part of a file, and a file longer than the bundle.
    Stage("hall/se", "new effects");
    Stage("hall/ui", "old interfac?");
    Stage("hall/map", "a new");
    Stage("hall/extra", "more and more");
    RemoteBundleManager::Instance().ResetForTests();
    RemoteBundleManager::Instance().Init();
    ASSERT_TRUE(Update("hall"));
    EXPECT_EQ(Ranges("hall/se").size(), 1u);                                    // reused: only the first run's request
    EXPECT_EQ(Ranges("hall/ui"), (std::vector<std::string>{"", ""}));           // removed, fetched whole
    EXPECT_EQ(Ranges("hall/map"), (std::vector<std::string>{"", "bytes=5-"}));  // resumed
    EXPECT_EQ(Ranges("hall/extra"), std::vector<std::string>{""});              // removed, fetched whole
    for (auto& [name, bytes] : next) EXPECT_EQ(ReadAll(Hotfix(name)), bytes) << name;
    EXPECT_EQ(ReadAll(Hotfix("hall/Version.txt")), v2.ToJson());
}

TEST_F(FaultTest, TwoSetsCommittingKeepTheirOwnJournals) {
    Publish("a", 1, {{"a/x", "x1"}});
    Publish("b", 1, {{"b/y", "y1"}});
    ASSERT_TRUE(Update("a"));
    ASSERT_TRUE(Update("b"));
    // Set a was killed in the middle of its move into place: its journal is there.
    VersionConfig a2 = Describe(2, {{"a/x", "x2"}});
    Stage("a/x", "x2");
    const std::string journal =
        nlohmann::json{{"files", {"a/x"}}, {"version", "a/Version.txt"}, {"text", a2.ToJson()}}.dump();
    data.Write("game/a/.update-journal", journal);
    // Set b updates and commits meanwhile.
    RemoteBundleManager::Instance().ResetForTests();
    VersionConfig b2 = Publish("b", 2, {{"b/y", "y2"}});
    ASSERT_TRUE(Update("b"));
    EXPECT_EQ(ReadAll(Hotfix("b/Version.txt")), b2.ToJson());
    EXPECT_EQ(ReadAll(data.File("game/a/.update-journal")), journal);  // untouched
    // The next start completes set a.
    RemoteBundleManager::Instance().ResetForTests();
    RemoteBundleManager::Instance().Init();
    EXPECT_EQ(ReadAll(Hotfix("a/x")), "x2");
    EXPECT_EQ(ReadAll(Hotfix("a/Version.txt")), a2.ToJson());
    EXPECT_FALSE(fs::exists(data.File("game/a/.update-journal")));
}

TEST_F(FaultTest, AJournalThatDisagreesWithItsVersionTextIsNotApplied) {
    Publish("hall", 1, kFaultHall);
    ASSERT_TRUE(Update("hall"));
    const std::string v1 = ReadAll(Hotfix("hall/Version.txt"));
    VersionConfig v2 = Describe(2, {{"hall/se", "SE2"}, {"hall/ui", "UI2"}, {"hall/map", "the map"}});
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::string text;
        std::string staged;  // staged bytes of hall/ui
        const char* why;
    } cases[] = {
        {"a file the text does not list", {"hall/ui", "hall/other"}, v2.ToJson(), "UI2", "'hall/other' is not an entry"},
        {"staged bytes of another size", {"hall/ui"}, v2.ToJson(), "UI22", "does not have the size of its entry"},
        {"staged bytes of another MD5", {"hall/ui"}, v2.ToJson(), "UI3", "does not match its MD5"},
        {"text that is no version file", {"hall/ui"}, "[1,2]", "UI2", "not a version file"},
    };
    for (auto& c : cases) {
        Stage("hall/ui", c.staged);
        data.Write("game/hall/.update-journal",
                   nlohmann::json{{"files", c.files}, {"version", "hall/Version.txt"}, {"text", c.text}}.dump());
        log->Clear();
        RemoteBundleManager::Instance().RecoverInterruptedUpdate();
        EXPECT_TRUE(log->Contains(c.why)) << c.what;
        EXPECT_TRUE(log->Contains("nothing of it was applied") || log->Contains("not a version file")) << c.what;
        EXPECT_EQ(ReadAll(Hotfix("hall/ui")), "user interface") << c.what;
        EXPECT_EQ(ReadAll(Hotfix("hall/Version.txt")), v1) << c.what;
        EXPECT_FALSE(fs::exists(data.File("game/hall/.update-journal"))) << c.what;
    }
}

TEST_F(FaultTest, LeftoversOfInterruptedWritesAreRemovedAtStart) {
    const std::string own = std::to_string(::getpid());
    data.Write("game/hall/big.download.999999.3.part", "a part");      // a streamed download of another run
    data.Write("game/hall/Version.txt.tmp999999", "half a file");      // an atomic write of another run
    data.Write("game/hall/se.download." + own + ".0.part", "ours");    // this run's: kept
    data.Write("game/hall/map.download", "resumable");                 // a staged bundle: kept
    data.Write("game/hall/notes.part", "not ours to judge");           // no run's name: kept
    RemoteBundleManager::Instance().Init();
    EXPECT_FALSE(fs::exists(data.File("game/hall/big.download.999999.3.part")));
    EXPECT_FALSE(fs::exists(data.File("game/hall/Version.txt.tmp999999")));
    EXPECT_TRUE(fs::exists(data.File("game/hall/se.download." + own + ".0.part")));
    EXPECT_TRUE(fs::exists(data.File("game/hall/map.download")));
    EXPECT_TRUE(fs::exists(data.File("game/hall/notes.part")));
    EXPECT_TRUE(log->Contains("removed the unfinished download"));
}

TEST_F(FaultTest, VersionFileEntriesKeepTheirOrder) {
    // Not in name order: the hotfix copy and the records keep the file's order.
    VersionConfig v;
    v.Version = 1;
    for (const char* name : {"hall/zeta", "hall/alpha", "hall/mid"}) v.FileInfoDict[name] = {name, engine::Md5::Hex(name), static_cast<int64_t>(std::string(name).size())};
    cdn.Serve(RemotePath("hall/Version.txt"), v.ToJson());
    for (auto& [name, e] : v.FileInfoDict) cdn.Serve(RemotePath(name), name);
    ASSERT_TRUE(Update("hall"));
    EXPECT_EQ(ReadAll(Hotfix("hall/Version.txt")), v.ToJson());
    auto lines = log->Texts(engine::LogLevel::Info);
    std::vector<std::string> listed;
    for (auto& l : lines)
        if (auto p = l.find("local path : "); p != std::string::npos) listed.push_back(l.substr(p + 13, l.find(' ', p + 13) - p - 13));
    EXPECT_EQ(listed, (std::vector<std::string>{"hall/zeta", "hall/alpha", "hall/mid"}));
}

TEST_F(FaultTest, AnEmptyFolderNamesAFileAtTheTop) {
    auto& m = RemoteBundleManager::Instance();
    EXPECT_TRUE(m.SaveLocalConfig("", "top.json", "{}"));
    EXPECT_EQ(ReadAll(Hotfix("top.json")), "{}");
    EXPECT_EQ(m.LoadLocalConfig("", "top.json"), "{}");
    EXPECT_TRUE(log->Contains("Save File, - top.json"));
    cdn.Serve("/top.json", "remote top");
    auto t = m.LoadRemoteConfig("", "top.json", false);
    EXPECT_EQ(test_support::Await(t), "remote top");
    cdn.Serve("/PC/StreamingAssets/top.json", "streamed top");
    auto s = m.LoadRemoteConfig("", "top.json", true);
    EXPECT_EQ(test_support::Await(s), "streamed top");
    // The remote configuration's own reader takes a path with a leading '/', as content writes it.
    cdn.Serve("/remoteconfigs/extra.json", "{\"a\":1}");
    std::optional<std::string> got;
    bool done = false;
    RemoteConfig::Instance().LoadConfig("/remoteconfigs/extra.json", [&](std::optional<std::string> text) {
        got = std::move(text);
        done = true;
    });
    ASSERT_TRUE(test_support::RunFrames([&] { return done; }));
    EXPECT_EQ(got, "{\"a\":1}");
    EXPECT_FALSE(m.SaveLocalConfig("", "", "x"));  // still no file
}

// ---- signed sets ----------------------------------------------------------------------------

TEST_F(FaultTest, WithAContentKeyOnlySignedVersionFilesAreUsed) {
    test_support::TestSigningKey ours(data.Path(), "ours"), theirs(data.Path(), "theirs");
    Package("hall", 1, kFaultHall);
    Files next = kFaultHall;
    next["hall/se"] = "new effects";
    VersionConfig v2 = Describe(2, next);
    const std::string text = v2.ToJson();
    auto signature = ContentSignature::Sign(ours.privateFile, text, nullptr);
    ASSERT_TRUE(signature);
    auto foreign = ContentSignature::Sign(theirs.privateFile, text, nullptr);
    for (auto& [name, bytes] : next) cdn.Serve(RemotePath(name), bytes);
    ContentSignature::SetPublicKeyFile(ours.publicFile);

    VersionConfig tampered = v2;
    tampered.FileInfoDict["hall/map"].Size += 1;
    struct Case {
        const char* what;
        std::string version;
        std::optional<std::string> sig;
        const char* why;
    } refused[] = {
        {"no signature", text, std::nullopt, "it has no signature (\"Version.txt.sig\" is missing)"},
        {"tampered", tampered.ToJson(), signature, "the signature does not match the content key"},
        {"another key", text, foreign, "the signature does not match the content key"},
        {"not base64", text, std::string("%%%%\n"), "the signature is not 64 bytes of base64"},
    };
    for (auto& c : refused) {
        RemoteBundleManager::Instance().ResetForTests();
        cdn.Serve(RemotePath("hall/Version.txt"), c.version);
        if (c.sig) cdn.Serve(RemotePath("hall/Version.txt.sig"), *c.sig);
        else cdn.Status(RemotePath("hall/Version.txt.sig"), 404);
        log->Clear();
        EXPECT_TRUE(Update("hall")) << c.what;  // the packaged set goes on
        EXPECT_TRUE(log->Contains(std::string("hall : the remote \"Version.txt\" is treated as missing: ") + c.why)) << c.what;
        EXPECT_EQ(BundleHits(next), 0) << c.what;
    }
    // A valid signature: the set updates.
    RemoteBundleManager::Instance().ResetForTests();
    cdn.Serve(RemotePath("hall/Version.txt"), text);
    cdn.Serve(RemotePath("hall/Version.txt.sig"), *signature);
    ASSERT_TRUE(Update("hall"));
    EXPECT_EQ(ReadAll(Hotfix("hall/se")), "new effects");
    // A key file that cannot be read fails closed.
    RemoteBundleManager::Instance().ResetForTests();
    ContentSignature::SetPublicKeyFile(data.File("missing.pem"));
    log->Clear();
    EXPECT_TRUE(Update("hall"));
    EXPECT_TRUE(log->Contains("cannot be read"));
}

TEST_F(FaultTest, WithoutAContentKeyNothingIsFetchedOrChecked) {
    unsetenv(ContentSignature::KeyVariable);
    Publish("hall", 1, kFaultHall);
    ASSERT_TRUE(Update("hall"));
    EXPECT_EQ(cdn.Hits(RemotePath("hall/Version.txt.sig")), 0);
}

}  // namespace

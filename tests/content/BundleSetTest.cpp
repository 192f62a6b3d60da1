// Bundle sets against a loopback content network: what is downloaded, when, in which order, and
// what a failed or refused update leaves behind.
#include <atomic>
#include <filesystem>

#include "BundleFixture.h"
#include "boot/RunEnv.h"
#include "content/HotfixCommit.h"
#include "content/VerUpdater.h"
#include <nlohmann/json.hpp>

using test_support::ReadAll;
namespace fs = std::filesystem;

namespace {

// The sizes are 13, 14 and 7 bytes. Several tests below rely on these exact lengths and on there
// being three bundles.
const BundleTest::Files kHall = {{"hall/se", "sound effects"}, {"hall/ui", "user interface"}, {"hall/map", "the map"}};

// Covers the whole path with nothing local: the version file is fetched, all three bundles are
// downloaded and moved into place, and the version file is stored with exactly the text that was
// served.
TEST_F(BundleTest, AFreshInstallDownloadsTheSetAndStoresTheRemoteVersionFile) {
    VersionConfig v = Publish("hall", 1, kHall);
    ASSERT_TRUE(Update("hall"));
    for (auto& [name, bytes] : kHall) EXPECT_EQ(ReadAll(Hotfix(name)), bytes) << name;
    EXPECT_EQ(ReadAll(Hotfix("hall/Version.txt")), v.ToJson());
    // A finished update leaves neither staged ".download" copies nor a journal; either would look
    // like an interrupted move.
    EXPECT_FALSE(fs::exists(Hotfix("hall/se.download")));
    EXPECT_FALSE(fs::exists(HotfixCommit::JournalPath(data.File("game/"), "hall")));
    EXPECT_FLOAT_EQ(RemoteBundleManager::Instance().GetBundleSetLoadProgress("hall"), 1.0f);
    EXPECT_TRUE(RemoteBundleManager::Instance().isBundleSetChecked("hall"));

    // Bundle URLs carry the MD5 and no time; the version file carries the time.
    for (auto& r : cdn.Requests()) {
        if (r.path == RemotePath("hall/se")) {
            EXPECT_EQ(r.query, "md5=" + v.FileInfoDict["hall/se"].MD5);
        }
        if (r.path == RemotePath("hall/Version.txt")) {
            // rfind with position 0 can match only at the start, so this checks that the query
            // begins with "time=".
            EXPECT_EQ(r.query.rfind("time=", 0), 0u);
        }
    }
    EXPECT_TRUE(log->Contains("【RemoteBundleManager】 【LoadBundleSet】 hall remote = True, local = False"));
    EXPECT_TRUE(log->Contains("【RemoteBundleManager】 【LoadBundleSet】 hall list = 3"));
    EXPECT_TRUE(log->Contains("【RemoteBundleManager】 【LoadBundleSet】 local path : hall/se local = " + Hotfix("hall/se")));
    EXPECT_TRUE(log->Contains("【RemoteBundleManager】 【SaveLocalConfigOK】 Save File,hall - Version.txt"));
}

TEST_F(BundleTest, OnlyChangedBundlesAreDownloadedAgain) {
    Publish("hall", 1, kHall);
    ASSERT_TRUE(Update("hall"));
    // Without this the set would still count as checked from the first update, and the second call
    // would not compare anything.
    RemoteBundleManager::Instance().ResetForTests();  // a new run
    Files next = kHall;
    next["hall/ui"] = "user interface 2";
    next["hall/new"] = "a new bundle";
    VersionConfig v2 = Publish("hall", 1, next);  // an equal version still compares files
    int before = BundleHits(kHall);
    ASSERT_TRUE(Update("hall"));
    // Of the three original bundles only hall/ui changed, so the difference is 1. The added
    // hall/new is not in kHall and is counted separately below.
    EXPECT_EQ(BundleHits(kHall) - before, 1);
    EXPECT_EQ(cdn.Hits(RemotePath("hall/new")), 1);
    EXPECT_EQ(ReadAll(Hotfix("hall/ui")), "user interface 2");
    EXPECT_EQ(ReadAll(Hotfix("hall/Version.txt")), v2.ToJson());
}

// Remote version 4 is below packaged version 5, so the changed hall/se is ignored. The update
// still reports true because the local set is usable, and no version file is written to the hotfix
// folder.
TEST_F(BundleTest, ALowerRemoteVersionKeepsTheLocalSetWithoutDownloading) {
    Package("hall", 5, kHall);
    Files other = kHall;
    other["hall/se"] = "older effects";
    Publish("hall", 4, other);
    EXPECT_TRUE(Update("hall"));
    EXPECT_EQ(BundleHits(other), 0);
    EXPECT_FALSE(fs::exists(Hotfix("hall/Version.txt")));
}

// The comparison is made per bundle against the packaged version file. Only hall/map differs, so
// only it is downloaded, and the hotfix folder ends up holding just part of the set.
TEST_F(BundleTest, APackagedCopyThatIsCurrentIsNotDownloaded) {
    Package("hall", 1, kHall);
    Files next = kHall;
    next["hall/map"] = "a bigger map";
    Publish("hall", 2, next);
    ASSERT_TRUE(Update("hall"));
    EXPECT_EQ(cdn.Hits(RemotePath("hall/se")) + cdn.Hits(RemotePath("hall/ui")), 0);
    EXPECT_EQ(cdn.Hits(RemotePath("hall/map")), 1);
    EXPECT_FALSE(fs::exists(Hotfix("hall/se")));
    EXPECT_EQ(ReadAll(Hotfix("hall/map")), "a bigger map");
    // The lookup mixes both folders: an unchanged bundle resolves to its packaged file, a
    // downloaded one to its hotfix copy.
    EXPECT_EQ(RemoteBundleManager::Instance().GetLocalAssetUri("hall/se", true), assets.File("hall/se"));
    EXPECT_EQ(RemoteBundleManager::Instance().GetLocalAssetUri("hall/map", true), Hotfix("hall/map"));
}

TEST_F(BundleTest, DamagedOrLostHotfixCopiesAreListedAgain) {
    Publish("hall", 1, kHall);
    ASSERT_TRUE(Update("hall"));
    // One byte short although the MD5 text matches, and one lost.
    std::string se = ReadAll(Hotfix("hall/se"));
    // Leaves 12 bytes where the version file says 13. The stored version file is untouched, so
    // only a look at the file on disk can reveal the damage.
    data.Write("game/hall/se", se.substr(0, se.size() - 1));
    fs::remove(Hotfix("hall/map"));
    RemoteBundleManager::Instance().ResetForTests();
    int seBefore = cdn.Hits(RemotePath("hall/se")), uiBefore = cdn.Hits(RemotePath("hall/ui"));
    ASSERT_TRUE(Update("hall"));
    // Shows that the repair is limited to the damaged and lost bundles: hall/se is fetched once
    // more, while the intact hall/ui is not requested.
    EXPECT_EQ(cdn.Hits(RemotePath("hall/se")) - seBefore, 1);
    EXPECT_EQ(cdn.Hits(RemotePath("hall/ui")) - uiBefore, 0);
    EXPECT_EQ(ReadAll(Hotfix("hall/se")), se);
    EXPECT_EQ(ReadAll(Hotfix("hall/map")), "the map");
}

// Text that does not parse must not stop the update. It is logged and the set is treated as not
// installed, so all three bundles are downloaded.
TEST_F(BundleTest, ABrokenLocalVersionFileCountsAsMissing) {
    Publish("hall", 1, kHall);
    data.Write("game/hall/Version.txt", "{\"Version\": 1, \"FileInfo");  // cut short
    ASSERT_TRUE(Update("hall"));
    EXPECT_EQ(BundleHits(kHall), 3);
    EXPECT_TRUE(log->Contains("hall Local Config Exception:"));
}

TEST_F(BundleTest, WithoutARemoteVersionASetIsUsableExactlyWhenALocalOneExists) {
    EXPECT_FALSE(Update("hall"));  // 404 and nothing local
    Package("hall", 1, kHall);
    // The version file still gives 404, but now there is a packaged set to fall back on, so the
    // same call succeeds.
    EXPECT_TRUE(Update("hall"));
    cdn.Serve(RemotePath("hall/Version.txt"), "<html>not a version file</html>");
    // This call asks the network again, as the logged exception proves, so falling back on the
    // local set did not mark it as checked. A reply that is not a version file is handled like a
    // missing one.
    EXPECT_TRUE(Update("hall"));
    EXPECT_TRUE(log->Contains("hall Remote Config Exception:"));
    EXPECT_EQ(BundleHits(kHall), 0);
}

TEST_F(BundleTest, TwoSetsSharingABundleDownloadItOnce) {
    Files a = {{"common/font", "glyphs"}, {"a/x", "x"}};
    Files b = {{"common/font", "glyphs"}, {"b/y", "y"}};
    Publish("a", 1, a);
    Publish("b", 1, b);
    auto& m = RemoteBundleManager::Instance();
    // Both loads start before any frame runs, so the two sets are in progress together when they
    // come to the shared bundle.
    auto ta = m.LoadBundleSet("a", 0);
    auto tb = m.LoadBundleSet("b", 0);
    ASSERT_TRUE(test_support::RunFrames([&] { return ta.IsDone() && tb.IsDone(); }, 20));
    EXPECT_TRUE(ta.Result());
    EXPECT_TRUE(tb.Result());
    // The second set waits for the download the first one queued instead of starting its own, and
    // both sets still complete and store their version files.
    EXPECT_EQ(cdn.Hits(RemotePath("common/font")), 1);
    EXPECT_EQ(ReadAll(Hotfix("common/font")), "glyphs");
    EXPECT_TRUE(fs::exists(Hotfix("a/Version.txt")));
    EXPECT_TRUE(fs::exists(Hotfix("b/Version.txt")));
}

TEST_F(BundleTest, AFinishedSetCountsAsCheckedForAnHour) {
    double now = 1'700'000'000;
    // Static, so the lambda can read it without a capture; it points at the local value, which the
    // test moves forward by hand.
    static double* clock;
    clock = &now;
    TimeEx::SetClockForTests([] { return *clock; });
    Publish("hall", 1, kHall);
    ASSERT_TRUE(Update("hall"));
    int versions = cdn.Hits(RemotePath("hall/Version.txt"));
    // The limit is inclusive: at exactly 3600 seconds the set still counts as checked and no
    // request is made. One second more, at 3601, the version file is fetched again.
    now += 3600;
    EXPECT_TRUE(Update("hall"));
    EXPECT_EQ(cdn.Hits(RemotePath("hall/Version.txt")), versions);
    now += 1;
    EXPECT_TRUE(Update("hall"));
    EXPECT_EQ(cdn.Hits(RemotePath("hall/Version.txt")), versions + 1);
    EXPECT_EQ(BundleHits(kHall), 3);  // nothing changed, nothing downloaded again
}

// The manager is deliberately not reset here, so it still remembers hall/se as downloaded in this
// run. That memory must not hide the new MD5 in version 2.
TEST_F(BundleTest, ABundleThatChangedSinceItsDownloadInThisRunIsFetchedAgain) {
    double now = 1'700'000'000;
    static double* clock;
    clock = &now;
    TimeEx::SetClockForTests([] { return *clock; });
    Publish("hall", 1, kHall);
    ASSERT_TRUE(Update("hall"));
    // One second past the hour, so the second update really asks for the version file.
    now += 3601;
    Files next = kHall;
    next["hall/se"] = "changed effects";
    VersionConfig v2 = Publish("hall", 2, next);
    ASSERT_TRUE(Update("hall"));
    EXPECT_EQ(ReadAll(Hotfix("hall/se")), "changed effects");
    EXPECT_EQ(ReadAll(Hotfix("hall/Version.txt")), v2.ToJson());
}

TEST_F(BundleTest, HigherPrioritiesStartFirstAndAtMostFiveRunAtOnce) {
    Files low, high;
    std::vector<FileVersionInfo> lowList, highList;
    for (int i = 0; i < 6; ++i) {
        low["low/" + std::to_string(i)] = std::string(2000, 'l');
        high["high/" + std::to_string(i)] = std::string(2000, 'h');
    }
    for (auto& [name, bytes] : low) {
        test_support::LoopReply slow;
        // Each body of 2000 bytes goes out in four chunks of 500 with a delay, so downloads last
        // over several frames and overlap long enough to reach the limit.
        cdn.Handle(RemotePath(name), [bytes](const test_support::LoopRequest&, test_support::LoopReply& r) {
            r.body = bytes;
            r.chunkDelayMs = 30;
            r.chunkSize = 500;
        });
    }
    for (auto& [name, bytes] : high)
        cdn.Handle(RemotePath(name), [bytes](const test_support::LoopRequest&, test_support::LoopReply& r) {
            r.body = bytes;
            r.chunkDelayMs = 30;
            r.chunkSize = 500;
        });
    for (auto& [k, v] : Describe(1, low).FileInfoDict) lowList.push_back(v);
    for (auto& [k, v] : Describe(1, high).FileInfoDict) highList.push_back(v);
    auto& m = RemoteBundleManager::Instance();
    // Queued in the same frame, the lower priority first.
    auto tl = m.AddToBundlesQueue("low", lowList, 0, {});
    // Added after the low list, so the order of starting checked below cannot come from the order
    // of queueing.
    auto th = m.AddToBundlesQueue("high", highList, 5, {});
    int most = 0;
    ASSERT_TRUE(test_support::RunFrames([&] {
        // Sampled on each frame. The check for exactly 5 below shows both that the limit is
        // reached and that no sampled frame exceeds it.
        most = std::max(most, m.RunningCount());
        return tl.IsDone() && th.IsDone();
    }, 20));
    EXPECT_TRUE(tl.Result());
    EXPECT_TRUE(th.Result());
    EXPECT_EQ(most, 5);
    std::vector<std::string> started;
    // Picks the lines that name a download address, in the order they were logged, which gives the
    // order of starting: six bundles from each list make 12.
    for (auto& line : log->Texts(engine::LogLevel::Info))
        if (auto p = line.find("【LoadBundle】 " + cdn.Root()); p != std::string::npos) started.push_back(line);
    ASSERT_EQ(started.size(), 12u);
    // With five running at once, the sixth start happens when a place becomes free, and it must
    // still be a high one before any low one.
    for (int i = 0; i < 6; ++i) EXPECT_NE(started[i].find("/high/"), std::string::npos) << started[i];
}

TEST_F(BundleTest, ABodyOneByteShortFailsTheSetAndLeavesTheOldCopy) {
    Publish("hall", 1, kHall);
    ASSERT_TRUE(Update("hall"));
    std::string oldVersion = ReadAll(Hotfix("hall/Version.txt"));
    RemoteBundleManager::Instance().ResetForTests();
    Files next = kHall;
    next["hall/se"] = "new sound effects";
    next["hall/ui"] = "new user interface";
    Publish("hall", 2, next);
    // Replaces the body that Publish served but leaves the version file as it is: "new sound
    // effects" is 17 bytes and 16 arrive. The error text gives the received size first, then the
    // expected one.
    cdn.Serve(RemotePath("hall/se"), next["hall/se"].substr(1));  // one byte short
    EXPECT_FALSE(Update("hall"));
    EXPECT_TRUE(log->Contains("【RemoteBundleManager】 【LoadBundle】 hall/se, SIZE ERROR : 16, 17"));
    ASSERT_EQ(stats->errors.size(), 1u);
    EXPECT_EQ(stats->errors[0], std::make_pair(std::string("LoadBundle"), std::string("hall/se, SIZE ERROR : 16, 17")));
    // Nothing of the new set is in use: the old copies and the old version file stay.
    EXPECT_EQ(ReadAll(Hotfix("hall/se")), "sound effects");
    // The new hall/ui was served correctly, yet the old copy stays: a set is put into place as a
    // whole or not at all, so bundles of two versions are not mixed.
    EXPECT_EQ(ReadAll(Hotfix("hall/ui")), "user interface");
    EXPECT_EQ(ReadAll(Hotfix("hall/Version.txt")), oldVersion);
    EXPECT_FALSE(fs::exists(Hotfix("hall/se.download")));

    // The next call lists the bundle again and queues it anew.
    cdn.Serve(RemotePath("hall/se"), next["hall/se"]);
    // Works without a reset or a later clock, since a failed set does not count as checked. The
    // log line below shows the failed bundle being queued a second time.
    EXPECT_TRUE(Update("hall"));
    EXPECT_TRUE(log->Contains("【RemoteBundleManager】 【AddToBundlesQueue】 Reload : hall/se"));
    EXPECT_EQ(ReadAll(Hotfix("hall/se")), "new sound effects");
    EXPECT_EQ(ReadAll(Hotfix("hall/ui")), "new user interface");
}

TEST_F(BundleTest, ABodyWithTheRightSizeButAnotherMd5FailsLikeASizeError) {
    Publish("hall", 1, kHall);
    // Both texts are 7 bytes long, so the size check passes and only the MD5 can tell them apart.
    // As nothing was installed before, neither the bundle nor a version file may appear.
    cdn.Serve(RemotePath("hall/map"), "the mop");  // same length, other bytes
    EXPECT_FALSE(Update("hall"));
    EXPECT_TRUE(log->Contains("hall/map, MD5 ERROR"));
    EXPECT_FALSE(fs::exists(Hotfix("hall/map")));
    EXPECT_FALSE(fs::exists(Hotfix("hall/Version.txt")));
}

TEST_F(BundleTest, Md5TextsAreComparedInAnyLetterCase) {
    VersionConfig v = Describe(1, kHall);
    // Changes only the letters in the digests; the bundles stay the same. The version file is
    // served by hand because Publish would write the digests as Describe makes them.
    for (auto& [k, e] : v.FileInfoDict) {
        for (auto& c : e.MD5) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    cdn.Serve(RemotePath("hall/Version.txt"), v.ToJson());
    for (auto& [name, bytes] : kHall) cdn.Serve(RemotePath(name), bytes);
    EXPECT_TRUE(Update("hall"));
}

TEST_F(BundleTest, VersionFilesNamingPathsOutsideTheHotfixFolderAreRefused) {
    // Covers climbing out at once, climbing out from inside the set, an absolute path, and
    // backslashes used as separators.
    const char* bad[] = {"../escape", "hall/../../escape", "/tmp/abs", "hall\\x", "hall/ok\\..\\..\\x"};
    for (const char* key : bad) {
        RemoteBundleManager::Instance().ResetForTests();
        VersionConfig v = Describe(1, kHall);
        // The MD5 has 32 hexadecimal digits and the size is plausible, so the path is the only
        // reason left to refuse the entry.
        v.FileInfoDict[key] = FileVersionInfo{key, std::string(32, 'a'), 3};
        cdn.Serve(RemotePath("hall/Version.txt"), v.ToJson());
        for (auto& [name, bytes] : kHall) cdn.Serve(RemotePath(name), bytes);
        log->Clear();
        EXPECT_FALSE(Update("hall")) << key;
        EXPECT_TRUE(log->Contains("refused path")) << key;
        EXPECT_FALSE(fs::exists(Hotfix("hall/Version.txt"))) << key;
    }
    // The other three entries were valid and their bundles were being served, so a single bad name
    // refuses the whole set before any bundle is requested.
    EXPECT_EQ(BundleHits(kHall), 0);
    // Both "../escape" and "hall/../../escape" would land here, one level above the game folder.
    EXPECT_FALSE(fs::exists(data.File("escape")));
    // An MD5 that is not hexadecimal would go into the URL: refused too.
    VersionConfig v = Describe(1, kHall);
    v.FileInfoDict["hall/se"].MD5 = "x&y=1#";
    cdn.Serve(RemotePath("hall/Version.txt"), v.ToJson());
    EXPECT_FALSE(Update("hall"));
    EXPECT_EQ(BundleHits(kHall), 0);
}

// Names from scripts are joined to the hotfix and packaged folders, so saving, loading and
// building a remote address must each refuse a name that leads out of them.
TEST_F(BundleTest, ScriptFileOperationsStayInTheirFolders) {
    auto& m = RemoteBundleManager::Instance();
    EXPECT_TRUE(m.SaveLocalConfig("cfg", "a.json", "{\"x\":1}"));
    EXPECT_EQ(ReadAll(Hotfix("cfg/a.json")), "{\"x\":1}");
    EXPECT_TRUE(m.SaveLocalConfig("cfg", "a.json", "two"));
    EXPECT_EQ(m.LoadLocalConfig("cfg", "a.json"), "two");
    EXPECT_TRUE(log->Contains("【LocalBundleSetVersion】 localUri : " + Hotfix("cfg/a.json")));
    assets.Write("cfg/b.json", "packaged");
    // There is no hotfix copy of this file, so the packaged one is read.
    EXPECT_EQ(m.LoadLocalConfig("cfg", "b.json"), "packaged");
    EXPECT_EQ(m.LoadLocalConfig("cfg", "none.json"), "");  // unreadable: empty text

    struct Case {
        const char* dir;
        const char* file;
    } bad[] = {{"..", "x"}, {"cfg", "../../x"}, {"/etc", "passwd"}, {"cfg\\..", "x"}, {"cfg", ""}};
    for (auto& c : bad) {
        log->Clear();
        EXPECT_FALSE(m.SaveLocalConfig(c.dir, c.file, "evil")) << c.dir << "/" << c.file;
        EXPECT_TRUE(log->Contains("【SaveLocalConfigError】 Save File," + std::string(c.dir) + " - " + c.file + " : refused path"));
        // A refused path gives no value, which callers can tell apart from the empty text returned
        // above for an allowed file that cannot be read.
        EXPECT_EQ(m.LoadLocalConfig(c.dir, c.file), std::nullopt);
        EXPECT_EQ(m.GetRemoteFileUri(c.dir, c.file, true), "");
    }
    // Where "..", "x" and "cfg", "../../x" would both have written, since the hotfix folder is
    // data/game.
    EXPECT_FALSE(fs::exists(data.File("x")));

    cdn.Serve("/cfg/remote.json", "remote text");
    // With false as the last argument the file is requested directly under the server root,
    // without the /PC/StreamingAssets prefix the bundles use.
    auto t = m.LoadRemoteConfig("cfg", "remote.json", false);
    EXPECT_EQ(test_support::Await(t), "remote text");
    auto missing = m.LoadRemoteConfig("cfg", "absent.json", false);
    EXPECT_EQ(test_support::Await(missing), std::nullopt);
}

TEST_F(BundleTest, AnInterruptedMoveIntoPlaceIsCompletedAtTheNextStart) {
    Publish("hall", 1, kHall);
    ASSERT_TRUE(Update("hall"));
    // As a kill would leave it: new bundles staged, the journal written, one bundle already moved.
    VersionConfig v2 = Describe(2, {{"hall/se", "SE2"}, {"hall/ui", "UI2"}, {"hall/map", "the map"}});
    // Already moved, so there is no hall/se.download although the journal lists hall/se. Recovery
    // has to accept that entry as done and go on to hall/ui.
    data.Write("game/hall/se", "SE2");
    data.Write("game/hall/ui.download", "UI2");
    // The version file is itself JSON, so dump() turns it into a quoted and escaped string that
    // can sit inside the journal.
    std::string journal = R"({"files":["hall/se","hall/ui"],"version":"hall/Version.txt","text":)" +
                          nlohmann::json(v2.ToJson()).dump() + "}";
    data.Write("game/.update-journal", journal);
    RemoteBundleManager::Instance().ResetForTests();
    // The server still offers version 1 and no update is run, so the version 2 results below come
    // only from the journal and the staged file. Removing the journal marks the move as finished.
    RemoteBundleManager::Instance().RecoverInterruptedUpdate();
    EXPECT_EQ(ReadAll(Hotfix("hall/ui")), "UI2");
    EXPECT_EQ(ReadAll(Hotfix("hall/Version.txt")), v2.ToJson());
    EXPECT_FALSE(fs::exists(Hotfix(".update-journal")));
    EXPECT_FALSE(fs::exists(Hotfix("hall/ui.download")));
}

}  // namespace

namespace {

TEST_F(BundleTest, TheDiagnosticVersionCheckLogsWhatTheNetworkHas) {
    RunEnv::SetUpdateUrl(cdn.Root());
    cdn.Serve(RemotePath("hall/Version.txt"), "{\"Version\":9}");
    auto node = engine::Node::Create("check");
    auto* check = node->AddComponent<VerUpdater>();
    // Logs its start line during the call, while the reply arrives only after frames have run,
    // which is why the last check has to wait.
    check->StartCheck("hall");
    EXPECT_EQ(check->SubGame, "hall");
    EXPECT_TRUE(log->Contains("StartCheck>>>>: " + cdn.Root() + "/hall"));
    std::string url = cdn.Root() + "/PC/StreamingAssets/hall/Version.txt";
    // The reply is logged as raw text, so a version file without any file list is enough here.
    ASSERT_TRUE(test_support::RunFrames([&] { return log->Contains(url + " = > {\"Version\":9}"); }));
    // TearDown does not touch this setting, so the test clears it for those that follow.
    RunEnv::SetUpdateUrl("");
}

}  // namespace

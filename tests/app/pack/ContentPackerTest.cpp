// The content packer: bundles and version files from a source folder, names, errors and the
// command line's exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/pack/ContentPacker.h"
#include "content/ContentSignature.h"
#include "content/VersionConfig.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/net/Md5.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSigningKey.h"

using namespace sprout;
using test_support::ReadAll;
using test_support::TempDir;

namespace {

// Each test gets its own temporary folder with the same small source tree: two sets, "hall" with
// two bundles (the folder ui and the file Intro.bytes) and "Level1" with one, plus hidden entries
// that must not be packed. Tests add or change files through src and then call Pack again.
class ContentPackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        src.Write("content/hall/ui/Main.prefab.json", R"({"name": "Main"})");
        src.Write("content/hall/ui/art/logo.png", "not really a png");
        src.Write("content/hall/ui/.DS_Store", "junk");
        src.Write("content/hall/Intro.bytes", "intro bytes");
        src.Write("content/Level1/se/click.txt", "click");
        src.Write("content/.git/config", "x");
    }
    // Runs the packer in this process from content to out, with extra arguments appended as a user
    // would type them. Errors and warnings are cleared first, so after the call the two lists hold
    // only what this run reported. The result is the packer's own success flag; a failure to parse
    // the arguments fails the test here.
    bool Pack(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {src.File("content"), src.File("out")};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        auto o = ParsePackOptions(args, error);
        EXPECT_TRUE(o) << error;
        ContentPacker p(*o);
        errors.clear();
        p.SetReporters([](const std::string&) {}, [&](const std::string& e) { errors.push_back(e); });
        warnings.clear();
        p.SetWarningReporter([&](const std::string& w) { warnings.push_back(w); });
        return p.Run();
    }
    // Reads a set's version file back from the output. The set name must be in lower case, as the
    // packer writes its folders.
    std::optional<VersionConfig> Version(const std::string& set) {
        return VersionConfig::FromJson(ReadAll(src.File("out/" + set + "/Version.txt")));
    }
    TempDir src;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// Every file that is left out is named once, with why; the packing itself still succeeds.
TEST_F(ContentPackerTest, IgnoredFilesAreNamedInWarnings) {
    src.Write("content/README.md", "notes");
    ASSERT_TRUE(Pack()) << (errors.empty() ? "" : errors[0]);
    // Counts the warnings that hold both the name and the reason, so a file named twice, or named
    // with the wrong reason, fails the test.
    auto named = [&](const std::string& fragment, const std::string& why) {
        return std::count_if(warnings.begin(), warnings.end(), [&](const std::string& w) {
            return w.find(fragment) != std::string::npos && w.find(why) != std::string::npos;
        });
    };
    EXPECT_EQ(named("README.md", "only folders"), 1);
    EXPECT_EQ(named(".DS_Store", "names starting with '.'"), 1);
    EXPECT_EQ(named(".git", "names starting with '.'"), 1);
    // The exact total proves that no packed file is warned about: README.md, .DS_Store and .git
    // are the three.
    EXPECT_EQ(warnings.size(), 3u);
    // --quiet keeps them back.
    ASSERT_TRUE(Pack({"--quiet"}));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ContentPackerTest, WritesBundlesAndVersionFilesThatDescribeThem) {
    ASSERT_TRUE(Pack({"--version", "7", "--code-version", "3"})) << (errors.empty() ? "" : errors[0]);
    auto hall = Version("hall");
    ASSERT_TRUE(hall);
    EXPECT_EQ(hall->Version, 7);
    EXPECT_EQ(hall->CodeVersion, 3);
    // The two entries are hall/ui and hall/intro.bytes; the hidden file adds none.
    ASSERT_EQ(hall->FileInfoDict.size(), 2u);
    int64_t total = 0;
    // Each entry is checked against the bytes on disk, since a client relies on the size and MD5
    // to judge what it downloaded.
    for (auto& [key, info] : hall->FileInfoDict) {
        std::string bytes = ReadAll(src.File("out/" + key));
        EXPECT_EQ(info.File, key);
        EXPECT_EQ(info.Size, static_cast<int64_t>(bytes.size()));
        EXPECT_EQ(info.MD5, engine::Md5::Hex(bytes));
        total += info.Size;
    }
    EXPECT_EQ(hall->TotalSize, total);
    EXPECT_EQ(ReadAll(src.File("out/hall/intro.bytes")), "intro bytes");  // a file is a bundle as it is

    auto ui = engine::Bundle::Open(src.File("out/hall/ui"));
    ASSERT_TRUE(ui);
    EXPECT_EQ(ui->GetAllAssetNames(), (std::vector<std::string>{"Main", "logo"}));  // hidden files left out
    EXPECT_TRUE(ui->Contains("art/logo.png"));

    // Sets are lower case, keys start with the set folder, and the file is compact JSON in key order.
    std::string text = ReadAll(src.File("out/level1/Version.txt"));
    // rfind at position 0 requires the text to begin exactly like this, which fixes the key order
    // and the absence of spaces.
    EXPECT_EQ(text.rfind("{\"Version\":7,\"CodeVersion\":3,\"TotalSize\":", 0), 0u);
    EXPECT_NE(text.find("\"FileInfoDict\":{\"level1/se\":{\"File\":\"level1/se\",\"MD5\":\""), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(src.File("out/.git")));
}

TEST_F(ContentPackerTest, PackingTheSameSourcesAgainKeepsEveryMd5) {
    ASSERT_TRUE(Pack());
    auto first = Version("hall");
    // Only the modification time changes here, not the content. If times got into a bundle, its
    // MD5 would change and clients would download it again for nothing.
    std::filesystem::last_write_time(src.File("content/hall/ui/Main.prefab.json"), std::filesystem::file_time_type::clock::now());
    ASSERT_TRUE(Pack());
    EXPECT_EQ(Version("hall")->FileInfoDict, first->FileInfoDict);
    src.Write("content/hall/ui/Main.prefab.json", R"({"name": "Main2"})");
    ASSERT_TRUE(Pack());
    // A changed source must change the MD5 of its own bundle, while the untouched bundle beside it
    // keeps its whole entry.
    EXPECT_NE(Version("hall")->FileInfoDict.at("hall/ui").MD5, first->FileInfoDict.at("hall/ui").MD5);
    EXPECT_EQ(Version("hall")->FileInfoDict.at("hall/intro.bytes"), first->FileInfoDict.at("hall/intro.bytes"));
}

TEST_F(ContentPackerTest, NamesThatCollideInLowerCaseFailTheSetAndKeepItsOldVersionFile) {
    ASSERT_TRUE(Pack());
    std::string before = ReadAll(src.File("out/hall/Version.txt"));
    src.Write("content/hall/UI/other.txt", "x");  // "UI" and "ui" are one bundle name
    // Lowered, this name equals the set's own version file, so it is refused as a bundle.
    src.Write("content/hall/version.TXT", "x");
    EXPECT_FALSE(Pack());
    // Both problems must be reported by one run, so the packer may not stop at the first.
    ASSERT_GE(errors.size(), 2u);
    bool collision = false, reserved = false;
    for (auto& e : errors) {
        collision |= e.find("two bundles are both named 'ui'") != std::string::npos;
        reserved |= e.find("cannot be a bundle") != std::string::npos;
    }
    EXPECT_TRUE(collision);
    EXPECT_TRUE(reserved);
    // The failed set keeps its previous version file byte for byte, so it still describes the last
    // good packing.
    EXPECT_EQ(ReadAll(src.File("out/hall/Version.txt")), before);
    EXPECT_TRUE(Version("level1"));  // the other set still packs
}

TEST_F(ContentPackerTest, RefusesMissingSourcesOutputInsideTheSourceAndUnknownSets) {
    // Every case passes ParsePackOptions; the refusal comes from Run, which looks at the file
    // system. An output equal to the source counts as inside it.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{src.File("nothing"), src.File("out")}, "does not exist"},
        {{src.File("content"), src.File("content/out")}, "inside the source"},
        {{src.File("content"), src.File("content")}, "inside the source"},
        {{src.File("content"), src.File("out"), "--set", "nope"}, "no set 'nope'"},
    };
    for (auto& c : cases) {
        std::string error;
        auto o = ParsePackOptions(c.args, error);
        ASSERT_TRUE(o) << error;
        ContentPacker p(*o);
        std::string seen;
        p.SetReporters([](const std::string&) {}, [&](const std::string& e) { seen += e + "\n"; });
        EXPECT_FALSE(p.Run()) << c.message;
        EXPECT_NE(seen.find(c.message), std::string::npos) << seen;
    }
    // The set is chosen without regard to case: LEVEL1 finds the folder Level1 and is written as
    // level1.
    EXPECT_TRUE(Pack({"--set", "LEVEL1"}));
    EXPECT_TRUE(Version("level1"));
    // The output has no hall folder because --set packs just the one set and the refused runs
    // above left none behind.
    EXPECT_FALSE(std::filesystem::exists(src.File("out/hall")));
}

// Runs the real executable through the shell and returns its exit code, or -1 when it did not exit
// normally. Standard error is merged into the output, so error lines can be checked too. Arguments
// are not quoted, so paths must hold no spaces.
int RunPack(const std::string& args, std::string* output = nullptr) {
    std::string cmd = std::string(SPROUT_PACK_EXE) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // pclose gives a wait status, not an exit code; the W macros below take the code out of it.
    int status = pclose(p);
    if (output) *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ContentPackerTest, TheCommandLineExplainsItselfAndExitsWithItsStatus) {
    std::string out;
    EXPECT_EQ(RunPack("--help", &out), 0);
    EXPECT_NE(out.find("Usage: sprout-pack"), std::string::npos);
    // Exit code 2 stands for a wrong command line, 1 for a run that failed and 0 for success or
    // help.
    EXPECT_EQ(RunPack("", &out), 2);
    EXPECT_NE(out.find("SOURCE and OUTPUT"), std::string::npos);
    EXPECT_EQ(RunPack("--frobnicate a b", &out), 2);
    EXPECT_EQ(RunPack("--version -3 a b", &out), 2);
    EXPECT_EQ(RunPack(src.File("nothing") + " " + src.File("out"), &out), 1);
    EXPECT_NE(out.find("sprout-pack: error:"), std::string::npos);
    EXPECT_EQ(RunPack(src.File("content") + " " + src.File("out"), &out), 0);
    EXPECT_NE(out.find("hall: 2 bundles"), std::string::npos);
}

// --sign writes a detached signature of each set's exact "Version.txt"; the device-side check
// accepts it with the matching public key and refuses it for a changed file.
TEST_F(ContentPackerTest, SigningWritesADetachedSignatureOfEachVersionFile) {
    test_support::TestSigningKey key(src.Path(), "key");
    const std::string priv = key.privateFile, pub = key.publicFile;

    ASSERT_TRUE(Pack({"--sign", priv}));
    ContentSignature::SetPublicKeyFile(pub);
    for (const char* set : {"hall", "level1"}) {
        const std::string text = ReadAll(src.File("out/" + std::string(set) + "/Version.txt"));
        const std::string sig = ReadAll(src.File("out/" + std::string(set) + "/Version.txt.sig"));
        EXPECT_EQ(ContentSignature::Verify(text, sig), "") << set;
        // One added space is enough to break the signature: it covers the exact bytes, not the
        // parsed JSON.
        EXPECT_NE(ContentSignature::Verify(text + " ", sig), "") << set;
    }
    ContentSignature::SetPublicKeyFile("");

    // A key that cannot sign fails the run before anything is written.
    std::filesystem::remove_all(src.File("out"));
    // The public key file is passed where a private key is needed. The output was removed just
    // before, so a version file found afterwards could only come from this run.
    EXPECT_FALSE(Pack({"--sign", pub}));
    // One error for two sets shows that the key is checked once for the run, not per set.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("holds no private key"), std::string::npos) << errors[0];
    EXPECT_FALSE(std::filesystem::exists(src.File("out/hall/Version.txt")));
}

}  // namespace

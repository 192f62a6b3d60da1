// The small file helpers: the text file round trip, tree listing, cleaning and copying.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/AtomicFile.h"
#include "content/FileHelper.h"
#include "content/FileUtils.h"
#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

using test_support::ReadAll;
using test_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Saving adds a line break at the end, and loading drops every line break. "a\nb" is therefore
// stored as "a\nb\n" and read back as "ab", so the round trip keeps only single-line texts intact.
TEST(FileUtils, SavedTextLoadsBackWithoutItsLineBreaks) {
    TempDir d;
    FileUtils::SaveFile(d.Path(), "AnimatonSwitchFile", "a\nb");
    EXPECT_EQ(ReadAll(d.File("AnimatonSwitchFile")), "a\nb\n");
    EXPECT_EQ(FileUtils::LoadFile(d.Path(), "AnimatonSwitchFile"), "ab");
    FileUtils::SaveFile(d.Path(), "AnimatonSwitchFile", "1");  // replaces
    EXPECT_EQ(FileUtils::LoadFile(d.Path(), "AnimatonSwitchFile"), "1");
    // A lone carriage return counts as a line break too, so all three kinds of ending disappear.
    d.Write("crlf", "x\r\ny\rz\n");
    EXPECT_EQ(FileUtils::LoadFile(d.Path(), "crlf"), "xyz");
    EXPECT_EQ(FileUtils::LoadFile(d.Path(), "missing"), std::nullopt);
}

TEST(FileUtils, ErrorsReachTheCallerAndNamesCannotLeaveTheFolder) {
    TempDir d;
    EXPECT_ANY_THROW(FileUtils::SaveFile(d.File("no/such/folder"), "f", "x"));
    // The names stand for a parent step, an absolute path, a backslash and an empty name. Saving
    // throws for each, while loading gives the same empty result as a missing file.
    for (const char* bad : {"../escape", "/etc/passwd", "a\\b", ""}) {
        EXPECT_ANY_THROW(FileUtils::SaveFile(d.Path(), bad, "x")) << bad;
        EXPECT_EQ(FileUtils::LoadFile(d.Path(), bad), std::nullopt) << bad;
    }
    EXPECT_FALSE(fs::exists(d.File("../escape")));
}

// The files of a folder come first in name order, then each subfolder is walked to its end before
// its neighbour. That is why "t/a/deep/y.txt" precedes "t/c/x.txt".
TEST(FileHelper, ListsFilesOfAFolderBeforeThoseOfItsSubfolders) {
    TempDir d;
    for (const char* f : {"t/b.txt", "t/a/z.txt", "t/a/deep/y.txt", "t/c/x.txt", "t/a.txt"}) d.Write(f, f);
    // The list is appended to and not cleared, so an entry that was there before stays in front.
    std::vector<std::string> files = {"kept"};
    FileHelper::GetAllFiles(files, d.File("t"));
    std::vector<std::string> want = {"kept", d.File("t/a.txt"), d.File("t/b.txt"), d.File("t/a/z.txt"),
                                     d.File("t/a/deep/y.txt"), d.File("t/c/x.txt")};
    EXPECT_EQ(files, want);
    EXPECT_ANY_THROW(FileHelper::GetAllFiles(files, d.File("missing")));
}

TEST(FileHelper, CleanEmptiesAFolderAndLeavesItInPlace) {
    TempDir d;
    d.Write("t/a/b/c.txt", "x");
    d.Write("t/f.txt", "x");
    FileHelper::CleanDirectory(d.File("t"));
    EXPECT_TRUE(fs::is_directory(d.File("t")));
    EXPECT_TRUE(fs::is_empty(d.File("t")));
    // A missing folder counts as already clean, whereas listing one throws.
    EXPECT_NO_THROW(FileHelper::CleanDirectory(d.File("missing")));
}

TEST(FileHelper, CopiesTreesButNeverIntoThemselves) {
    TempDir d;
    d.Write("src/a.txt", "new a");
    d.Write("src/sub/b.txt", "b");
    d.Write("dst/a.txt", "old a");
    d.Write("dst/own.txt", "own");
    // Copying merges into the target: a file of the same name is replaced, new ones are added, and
    // files that only the target has stay.
    FileHelper::CopyDirectory(d.File("src"), d.File("dst"));
    EXPECT_EQ(ReadAll(d.File("dst/a.txt")), "new a");
    EXPECT_EQ(ReadAll(d.File("dst/sub/b.txt")), "b");
    EXPECT_EQ(ReadAll(d.File("dst/own.txt")), "own");

    // The refusal ignores case and a trailing slash, and it also covers "srcX", a neighbour whose
    // name merely begins with the source's. A target folder must therefore not share the source
    // path as its beginning.
    for (std::string target : {d.File("src"), d.File("src/"), d.File("src/sub/x"), d.File("SRC/inner"), d.File("srcX")}) {
        try {
            FileHelper::CopyDirectory(d.File("src"), target);
            ADD_FAILURE() << target;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "父目录不能拷贝到子目录！");
        }
    }
    EXPECT_FALSE(fs::exists(d.File("src/sub/x")));
    // A missing source is no error and does not create the target folder.
    EXPECT_NO_THROW(FileHelper::CopyDirectory(d.File("missing"), d.File("out")));
    EXPECT_FALSE(fs::exists(d.File("out")));
}

TEST(FileHelper, CopyFileReplacesTheTargetOrSaysTheSourceIsMissing) {
    TempDir d;
    d.Write("a", "A");
    d.Write("b", "B");
    FileHelper::CopyFile(d.File("a"), d.File("b"));
    EXPECT_EQ(ReadAll(d.File("b")), "A");
    auto log = std::make_shared<engine::CaptureSink>();
    // The sink is attached only for the second copy, so the error list holds exactly the line of
    // the missing source.
    engine::Log::AddSink(log);
    FileHelper::CopyFile(d.File("none"), d.File("b"));
    engine::Log::RemoveSink(log);
    EXPECT_EQ(log->Texts(engine::LogLevel::Error), std::vector<std::string>{d.File("none") + " Does Not Exist!!!"});
    EXPECT_EQ(ReadAll(d.File("b")), "A");
}

TEST(AtomicFile, ReplacesWholeFilesAndLeavesNoTemporaryFileBehind) {
    TempDir d;
    std::string error;
    // The folders "x" and "x/y" do not exist yet, so the write has to create them.
    ASSERT_TRUE(AtomicFile::Write(d.File("x/y/v.txt"), "one", &error)) << error;
    ASSERT_TRUE(AtomicFile::Write(d.File("x/y/v.txt"), "two", &error)) << error;
    EXPECT_EQ(ReadAll(d.File("x/y/v.txt")), "two");
    EXPECT_FALSE(fs::exists(AtomicFile::TempPathFor(d.File("x/y/v.txt"))));
    d.Write("file", "f");
    // Failure is reported through the return value and the error text, not by an exception.
    EXPECT_FALSE(AtomicFile::Write(d.File("file/under/a/file"), "x", &error));  // a file where a folder must be
    EXPECT_FALSE(error.empty());
}

}  // namespace

// The sprout command line: values, defaults and the errors a user sees.
#include <gtest/gtest.h>

#include "app/sprout/Options.h"

namespace {

// Passes argument lists to sprout::ParseOptions and checks its two results: the options, which
// test as false when the command line is refused, and the error text. Refusals are run from
// tables, where one table looks for a fragment of the message and the author-flag table compares
// the whole message. Each test parses from scratch and shares nothing with the others. The lists
// hold no program name, so the first element is already an option.
TEST(OptionsTest, ValuesAreRead) {
    std::string error;
    auto o = sprout::ParseOptions({"--assets", "a", "--data", "d", "--scene", "s.scene.json", "--headless", "--frames", "5",
                                   "--fps", "30", "--screenshot", "x.png", "--input", "in.txt", "--width", "640",
                                   "--height", "480", "--title", "T"},
                                  error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->assetsDir, "a");
    EXPECT_EQ(o->dataDir, "d");
    EXPECT_EQ(o->scene, "s.scene.json");
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 5);
    EXPECT_DOUBLE_EQ(o->fps, 30);
    EXPECT_EQ(o->screenshot, "x.png");
    EXPECT_EQ(o->input, "in.txt");
    EXPECT_EQ(o->width, 640);
    EXPECT_EQ(o->height, 480);
    EXPECT_EQ(o->title, "T");
}

TEST(OptionsTest, DefaultsRunTheDemoUntilQuit) {
    std::string error;
    auto o = sprout::ParseOptions({}, error);
    ASSERT_TRUE(o);
    // A negative count can stand for "no limit given" because the command line itself refuses one,
    // as the --frames -3 case in the next test shows.
    EXPECT_EQ(o->frames, -1);
    EXPECT_EQ(o->scene, "boot.scene.json");
    EXPECT_FALSE(o->assetsDir.empty());
    EXPECT_FALSE(o->dataDir.empty());
}

TEST(OptionsTest, BadCommandLinesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    } cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-3"}, "--frames takes a whole number"},
        {{"--frames", "10x"}, "--frames takes a whole number"},
        {{"--fps", "0"}, "--fps takes a number"},
        {{"--fps", "nan"}, "--fps takes a number"},
        {{"--width", "5"}, "--width takes a whole number between 16 and 8192"},
        {{"--height", "99999"}, "--height takes a whole number"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--tolerance", "256"}, "--tolerance takes a whole number between 0 and 255"},
        {{"--tolerance", ""}, "--tolerance takes a whole number"},
        {{"--compare", "a.png"}, "--compare needs two pictures"},
        {{"--shots"}, "--shots needs a value"},
        {{"--audio", "loud"}, "--audio takes auto, sdl or silent, not 'loud'"},
    };
    // The error string is new for each case, so a message left by an earlier case cannot satisfy a
    // later one. Only a fragment is searched for, which leaves the rest of the wording free.
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(sprout::ParseOptions(c.args, error)) << c.fragment;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

}  // namespace

namespace {

// The flags for authors: their values and the errors of bad ones.
TEST(OptionsTest, AuthorFlags) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // nullptr: accepted
    };
    // --reference appears with and without a file because its value is optional, while --log-file
    // without a value is refused.
    const Case cases[] = {
        {{"--reference"}, nullptr},
        {{"--reference", "out.md", "--headless"}, nullptr},
        {{"--reference", "--headless"}, nullptr},
        {{"--log-level", "debug", "--log-file", "run.log", "--watch", "--no-error-overlay", "--version"}, nullptr},
        {{"--log-level", "loud"}, "--log-level takes error, warning, info or debug, not 'loud'"},
        {{"--log-file"}, "--log-file needs a value"},
        {{"--shots", "s", "--golden", "g", "--tolerance", "0", "--compare", "a.png", "b.png"}, nullptr},
        {{"--audio", "silent"}, nullptr},
    };
    for (const auto& c : cases) {
        std::string error;
        auto o = sprout::ParseOptions(c.args, error);
        if (c.error) {
            EXPECT_FALSE(o);
            // Equality, not a search: changing any word of these messages breaks the test.
            EXPECT_EQ(error, c.error);
        } else {
            EXPECT_TRUE(o) << error;
        }
    }
    std::string error;
    auto o = sprout::ParseOptions({"--reference", "--headless"}, error);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->reference);
    EXPECT_EQ(o->referenceFile, "") << "a flag after --reference is not its file";
    EXPECT_TRUE(o->headless);
    o = sprout::ParseOptions({"--reference", "out.md", "--fps", "30", "--error-overlay"}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->referenceFile, "out.md");
    // fpsGiven tells an explicit --fps from the default rate, which the fps value alone could not
    // do.
    EXPECT_TRUE(o->fpsGiven);
    // errorOverlay has more than two states: 1 when asked for, and -1 when the command line says
    // nothing, as checked below.
    EXPECT_EQ(o->errorOverlay, 1);
    o = sprout::ParseOptions({}, error);
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->fpsGiven);
    EXPECT_EQ(o->errorOverlay, -1);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the version itself open.
    EXPECT_EQ(sprout::VersionText().rfind("sprout ", 0), 0u);
}

}  // namespace

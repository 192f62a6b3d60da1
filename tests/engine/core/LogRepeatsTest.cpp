// A line that repeats is written once, then summarised at most once a second; other lines,
// information lines and the position of a calling script behave as the log promises.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/LogRepeats.h"

namespace {

using engine::Log;
using engine::LogLevel;

// Checks how repeated log lines are folded, first on LogRepeats alone and then through the global
// Log. An Arrival is one line with its time in seconds; Fold feeds a list of them to a fresh
// filter and returns the texts that come out, so no real clock is involved. The fixture puts a
// capture sink and a hand-moved clock into Log and restores the global settings afterwards. The
// last test writes through a FileSink and reads the file back.
struct Arrival {
    double time;
    const char* text;
};

std::vector<std::string> Fold(std::initializer_list<Arrival> arrivals, bool flush = false) {
    engine::LogRepeats repeats;
    std::vector<engine::LogRepeats::Line> out;
    for (auto& a : arrivals) repeats.Filter(LogLevel::Error, a.text, a.time, out);
    // Without the flush, a count still pending at the end stays out of the result, so such a case
    // shows only what the arrivals themselves release.
    if (flush) repeats.Flush(out);
    std::vector<std::string> texts;
    for (auto& l : out) texts.push_back(l.text);
    return texts;
}

TEST(LogRepeats, FoldsWhatRepeats) {
    struct Case {
        const char* what;
        std::vector<std::string> got;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"every frame for 2.5 s: once, then a summary each second",
         [] {
             engine::LogRepeats r;
             std::vector<engine::LogRepeats::Line> out;
             // Frame 0 is written in full. Frames 1 to 59 are counted and reported when frame 60
             // arrives at 1.0 s; frames 60 to 119 are reported at frame 120, and the flush yields
             // the 31 from 120 to 150. A summary quotes just the first line of the text, so the
             // traceback is not repeated.
             for (int f = 0; f <= 150; ++f) r.Filter(LogLevel::Error, "boom\ntraceback", f / 60.0, out);
             r.Flush(out);
             std::vector<std::string> t;
             for (auto& l : out) t.push_back(l.text);
             return t;
         }(),
         // 150 repeats in all: the first second's summary comes as the 60th repeat arrives.
         {"boom\ntraceback", "boom (repeated 59 times)", "boom (repeated 60 times)", "boom (repeated 31 times)"}},
        {"two different lines both get through", Fold({{0, "a"}, {0.1, "b"}, {0.2, "a"}, {0.3, "b"}}, true),
         {"a", "b", "a (repeated 1 time)", "b (repeated 1 time)"}},
        {"a repeat after a long pause counts as new", Fold({{0, "a"}, {10, "a"}}), {"a", "a"}},
        {"a pending count is reported when it is due, with the next line", Fold({{0, "a"}, {0.5, "a"}, {1.6, "b"}}),
         {"a", "a (repeated 1 time)", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

class LogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        sink_ = std::make_shared<engine::CaptureSink>();
        Log::AddSink(sink_);
        // The clock reads now_ through this fixture, so a test moves time by assigning to it, and
        // TearDown has to take the clock out before the fixture goes away.
        Log::SetClock([this] { return now_; });
    }
    void TearDown() override {
        Log::RemoveSink(sink_);
        Log::SetFoldRepeats(false);
        Log::SetClock(nullptr);
        Log::SetPositionProvider(nullptr);
        Log::SetMinimumLevel(LogLevel::Info);
    }
    std::shared_ptr<engine::CaptureSink> sink_;
    double now_ = 0;
};

TEST_F(LogFixture, FoldingIsOffUntilTheApplicationTurnsItOn) {
    for (int i = 0; i < 3; ++i) Log::Error("same");
    EXPECT_EQ(sink_->Count("same"), 3u);
    Log::SetFoldRepeats(true);
    for (int i = 0; i < 3; ++i) Log::Error("again");
    for (int i = 0; i < 3; ++i) Log::Info("info repeats");
    EXPECT_EQ(sink_->Count("again"), 1u);
    EXPECT_EQ(sink_->Count("info repeats"), 3u) << "information lines are not folded";
    now_ = 1.5;
    Log::FlushRepeats();
    // Three identical errors give one written line and two folded ones, hence "2 times".
    EXPECT_TRUE(sink_->Contains("again (repeated 2 times)"));
}

TEST_F(LogFixture, MinimumLevelDropsLowerLines) {
    Log::Debug("hidden by default");
    Log::SetMinimumLevel(LogLevel::Debug);
    Log::Debug("shown");
    Log::SetMinimumLevel(LogLevel::Warning);
    Log::Info("dropped");
    Log::Warning("kept");
    EXPECT_FALSE(sink_->Contains("hidden by default"));
    EXPECT_TRUE(sink_->Contains("shown"));
    EXPECT_FALSE(sink_->Contains("dropped"));
    EXPECT_TRUE(sink_->Contains("kept"));
    LogLevel l;
    EXPECT_TRUE(engine::ParseLogLevel("warning", l));
    EXPECT_EQ(l, LogLevel::Warning);
    EXPECT_FALSE(engine::ParseLogLevel("loud", l));
}

TEST_F(LogFixture, WarningsGetTheScriptPositionAndTheTextStaysAsItIs) {
    Log::SetPositionProvider([] { return std::string("level1:12"); });
    Log::Error("目标为空");
    Log::Info("plain");
    Log::Error("level1:12: attempt to call a nil value");
    auto errors = sink_->Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    // The position is appended to the error but not to the information line. The second error
    // already starts with the same position and is left unchanged, so it is not named twice.
    EXPECT_EQ(errors[0], "目标为空 (at level1:12)");
    EXPECT_EQ(errors[1], "level1:12: attempt to call a nil value") << "a Lua message already names it";
    EXPECT_EQ(sink_->Texts(LogLevel::Info), std::vector<std::string>{"plain"});
}

TEST(FileSink, LinesCarryDateAndTime) {
    std::string path = ::testing::TempDir() + "/sprout-log-test.txt";
    // Removes what an earlier run may have left, since only the first line of the file is checked.
    std::remove(path.c_str());
    {
        // The inner scope destroys the sink before the file is read, so the line cannot still be
        // sitting in a buffer.
        engine::FileSink sink(path);
        ASSERT_TRUE(sink.IsOpen());
        sink.Write(LogLevel::Warning, "careful");
    }
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[warning\] careful)"))) << line;
    std::remove(path.c_str());
}

}  // namespace

#pragma once
// Keeps a line that repeats (the same script error every frame) from flooding the log: the first
// time it is written as it is; repeats within a few seconds are counted and written as
// "<first line> (repeated N times)" at most once a second, and once more when they stop.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

enum class LogLevel;

class LogRepeats {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    // Seconds without a repeat after which a line counts as new again.
    static constexpr double kForget = 5.0;
    // Seconds between two summaries of the same line.
    static constexpr double kSummaryInterval = 1.0;
    static constexpr size_t kMaxTracked = 256;

    // The lines to write now for `line` arriving at time `now` (seconds): pending summaries
    // of other lines that are due, then the line itself unless it is a repeat.
    void Filter(LogLevel level, std::string_view line, double now, std::vector<Line>& out);
    // Summaries of every repeat not yet reported (at exit).
    void Flush(std::vector<Line>& out);
    void Clear() { seen_.clear(); }

private:
    struct Entry {
        LogLevel level;
        int64_t repeats = 0;  // not yet reported
        double lastSeen = 0;
        double lastSummary = 0;
    };
    static std::string Summary(std::string_view text, int64_t repeats);
    void Sweep(double now, std::vector<Line>& out);
    std::unordered_map<std::string, Entry> seen_;
};

}  // namespace engine

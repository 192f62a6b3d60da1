/*
 * Filters log lines by level, adds the script position to warnings and errors, folds repeats if
 * asked to, and hands the result to the sinks and then to the subscribers. Log's static functions
 * share one LogState, and Log::Write is the path a line takes through it. Delivery happens with
 * the state's mutex held, so lines from different threads do not interleave, and a slow sink
 * delays other threads that log.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/LogRepeats.h"

namespace engine {
namespace {

// The mutex guards the fields here except minimum, which is atomic so that a line below the level
// is dropped without taking the lock.
struct LogState {
    std::recursive_mutex mutex;  // a subscriber may log again
    // Standard error is a sink from the start, so lines written before the first AddSink are seen.
    // ClearSinks removes it as well.
    std::vector<std::shared_ptr<LogSink>> sinks{std::make_shared<StderrSink>()};
    std::vector<std::pair<int, Log::Subscriber>> subscribers;
    int nextId = 1;
    std::atomic<int> minimum{static_cast<int>(LogLevel::Info)};
    bool fold = false;
    LogRepeats repeats;
    std::function<double()> clock;
    std::function<std::string()> position;
    // True while the position provider runs, so that a warning logged by the provider does not
    // call it again without end.
    bool inPosition = false;
};

LogState& State() {
    static LogState* state = new LogState();  // lives until exit, usable from static destructors
    return *state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

// Names are matched in lower case only, and out is left untouched when the result is false.
bool ParseLogLevel(std::string_view name, LogLevel& out) {
    if (name == "debug") out = LogLevel::Debug;
    else if (name == "info") out = LogLevel::Info;
    else if (name == "warning" || name == "warn") out = LogLevel::Warning;
    else if (name == "error") out = LogLevel::Error;
    else return false;
    return true;
}

void StderrSink::Write(LogLevel level, std::string_view line) {
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(line.size()), line.data());
}

// A failed open leaves file_ null; Write then drops its lines, and IsOpen tells the caller.
FileSink::FileSink(const std::string& path) { file_ = std::fopen(path.c_str(), "ab"); }

FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}

void FileSink::Write(LogLevel level, std::string_view line) {
    if (!file_) return;
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    // Keeps the part below one second: a count ending in 1123 gives 123. It comes from the same
    // now as the date, so the two agree.
    int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::fprintf(file_, "%s.%03d [%s] %.*s\n", stamp, ms, LogLevelName(level), static_cast<int>(line.size()), line.data());
    std::fflush(file_);
}

void CaptureSink::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(line)});
}

std::vector<CaptureSink::Line> CaptureSink::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> CaptureSink::Texts(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

// Takes no lock here, because Count locks mutex_ and a std::mutex must not be locked twice by one
// thread.
bool CaptureSink::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

size_t CaptureSink::Count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

void CaptureSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

namespace {
void LogDeliver(LogState& s, LogLevel level, std::string_view line) {
    for (auto& sink : s.sinks) sink->Write(level, line);
    // Copy so a subscriber may unsubscribe itself.
    auto subs = s.subscribers;
    // A subscriber added during delivery gets its first line next time, and one removed by an
    // earlier subscriber still gets this line.
    for (auto& [id, fn] : subs) fn(level, line);
}

double LogSteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    if (static_cast<int>(level) < s.minimum.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(s.mutex);
    // Declared outside the block below because line may point into it until delivery is done.
    std::string withPosition;
    if (level >= LogLevel::Warning && s.position && !s.inPosition) {
        s.inPosition = true;
        std::string where = s.position();
        s.inPosition = false;
        // Lua's own messages already start with the position.
        if (!where.empty() && line.substr(0, where.size()) != where && line.find(where + ":") == std::string_view::npos) {
            // With the position "level1:12", "door stuck" becomes "door stuck (at level1:12)". A
            // line that starts with the position or contains "level1:12:" stays as it is.
            withPosition = std::string(line) + " (at " + where + ")";
            line = withPosition;
        }
    }
    // Folding comes after the position is added, so one message from two script positions counts
    // as two different lines.
    if (!s.fold || level < LogLevel::Warning) {
        LogDeliver(s, level, line);
        return;
    }
    std::vector<LogRepeats::Line> out;
    s.repeats.Filter(level, line, s.clock ? s.clock() : LogSteadySeconds(), out);
    // The lines sit in a local list, so a subscriber that logs again can change the repeat table
    // without disturbing this loop.
    for (auto& l : out) LogDeliver(s, l.level, l.text);
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum.store(static_cast<int>(level)); }

LogLevel Log::MinimumLevel() { return static_cast<LogLevel>(State().minimum.load(std::memory_order_relaxed)); }

void Log::SetFoldRepeats(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.fold = on;
    // Counts still pending are discarded, not written; call FlushRepeats first to keep them.
    s.repeats.Clear();
}

void Log::SetClock(std::function<double()> clock) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.clock = std::move(clock);
    // Times taken from the old clock cannot be compared with those of the new one.
    s.repeats.Clear();
}

void Log::FlushRepeats() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<LogRepeats::Line> out;
    s.repeats.Flush(out);
    for (auto& l : out) LogDeliver(s, l.level, l.text);
}

void Log::SetPositionProvider(std::function<std::string()> provider) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.position = std::move(provider);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Compares pointers and removes every entry for this sink, even if it was added twice.
    s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

void Log::ClearSinks() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.clear();
}

int Log::Subscribe(Subscriber subscriber) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.subscribers.emplace_back(id, std::move(subscriber));
    return id;
}

void Log::Unsubscribe(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.subscribers, [id](auto& p) { return p.first == id; });
}

}  // namespace engine

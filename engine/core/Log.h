#pragma once
// The engine log: four levels, pluggable sinks and subscribers.
// Every line goes to every sink and subscriber in the order they were added. Thread-safe.
// Lines below the minimum level (default: info) are dropped. A warning or error that repeats
// may be written once, then as "(repeated N times)" at most once a second (LogRepeats.h). Warnings
// and errors written while a script calls into the engine get the script's position appended.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = -1, Info = 0, Warning = 1, Error = 2 };

const char* LogLevelName(LogLevel level);
// "debug", "info", "warning" or "error" (also "warn"); false for anything else.
bool ParseLogLevel(std::string_view name, LogLevel& out);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

// Writes "[level] line" to standard error.
class StderrSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override;
};

// Appends lines to a file with the local date and time, flushing each line so a crash loses
// nothing: "2026-12-24 21:40:01.123 [error] ...".
class FileSink : public LogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    bool IsOpen() const { return file_ != nullptr; }
    void Write(LogLevel level, std::string_view line) override;

private:
    std::FILE* file_ = nullptr;
};

// Keeps lines in memory; tests read them.
class CaptureSink : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view line) override;
    std::vector<Line> Lines() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

class Log {
public:
    using Subscriber = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
    static bool Enabled(LogLevel level) { return level >= MinimumLevel(); }
    // Repeats of warnings and errors are folded (off by default; the application turns it on).
    static void SetFoldRepeats(bool on);
    // Seconds for the repeat folding (tests); nullptr: the steady clock.
    static void SetClock(std::function<double()> clock);
    // Writes the pending "(repeated N times)" lines (at exit).
    static void FlushRepeats();
    // Gives the position of the script now calling into the engine ("level1:12"), or "".
    static void SetPositionProvider(std::function<std::string()> provider);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void ClearSinks();

    // Subscribers see every line (the platform layer hooks crash and analytics reporting here).
    // Returns an id for Unsubscribe.
    static int Subscribe(Subscriber subscriber);
    static void Unsubscribe(int id);
};

}  // namespace engine

#pragma once
// A timed list of pointer, touch, key and tilt events played into the input state, so content
// can be play-tested headless (`sprout --input FILE`; the format is in docs/cli.md).
//
// Times are seconds from the start of the replay (the first frame after Start). An event is
// delivered in the first frame whose time has reached it; with a fixed frame step that is exact.
//
// Besides events a replay holds two kinds of marks:
// - `T shot NAME`: a screenshot is due after the frame that reaches T (the application takes
//   them with TakeDueShots and writes NAME.png);
// - `T wait TEXT`: a barrier. Lines after it (up to the next wait) form its section. When the
//   replay comes to it, it takes the latest log line containing TEXT written since the section
//   before began, or holds until one is written; the frame of that line counts as T of the
//   section, which plays on from there. Sections play in file order, so replays joined one
//   after another each keep their own times.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/PlatformEvent.h"

namespace engine {

class InputState;

class InputReplay {
public:
    enum class Kind { Event, Shot, Wait };
    struct Entry {
        double time = 0;
        Kind kind = Kind::Event;
        PlatformEvent event;  // Kind::Event
        std::string text;     // the shot's name, or the log text a wait holds for
        int section = 0;      // 0 before the first wait, then one per wait line
        int line = 0;         // line number in the file
    };

    InputReplay();
    ~InputReplay();
    InputReplay(const InputReplay&) = delete;
    InputReplay& operator=(const InputReplay&) = delete;

    // Parses the text; on a bad line returns false with `error` naming the line, and keeps
    // nothing.
    bool Parse(std::string_view text, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);

    // Starts the clock of the replay at the world clock's present time.
    void Start();
    // Queues every event that is due by the coming frame.
    void InjectDue(InputState& state);
    bool Finished() const { return next_ >= entries_.size(); }
    // True while the replay holds at a wait line.
    bool Waiting() const { return waiting_; }
    // The names of the shots that fell due since the last call, in order.
    std::vector<std::string> TakeDueShots();
    // The names of the shots not yet due (a run that stopped early never took them).
    std::vector<std::string> PendingShots() const;
    // The time of the last entry in its section's clock (0 when empty).
    double Duration() const { return entries_.empty() ? 0 : entries_.back().time; }
    const std::vector<Entry>& Entries() const { return entries_; }
    // Game seconds a wait holds before a warning says what it still waits for.
    static constexpr double kWaitWarning = 30;

private:
    struct Watch;
    void ArmNextWait();
    std::vector<Entry> entries_;
    std::vector<std::string> dueShots_;
    size_t next_ = 0;
    double start_ = 0;
    double origin_ = 0;  // the clock when the replay started
    bool started_ = false;
    bool waiting_ = false;
    bool warned_ = false;
    double waitSince_ = 0;
    std::shared_ptr<Watch> watch_;  // shared with the log subscriber
    int subscription_ = -1;
};

}  // namespace engine

#pragma once
// A timed list of pointer, touch, key and tilt events played into the input state, so content
// can be play-tested headless (`sprout --input FILE`; the format is in docs/cli.md).
//
// Times are seconds from the start of the replay (the first frame after Start). An event is
// delivered in the first frame whose time has reached it; with a fixed frame step that is exact.
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/PlatformEvent.h"

namespace engine {

class InputState;

class InputReplay {
public:
    struct Entry {
        double time = 0;
        PlatformEvent event;
    };

    // Parses the text; on a bad line returns false with `error` naming the line, and keeps
    // nothing.
    bool Parse(std::string_view text, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);

    // Starts the clock of the replay at the world clock's present time.
    void Start();
    // Queues every event that is due by the coming frame.
    void InjectDue(InputState& state);
    bool Finished() const { return next_ >= entries_.size(); }
    // The time of the last event (0 when empty).
    double Duration() const { return entries_.empty() ? 0 : entries_.back().time; }
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    size_t next_ = 0;
    double start_ = 0;
    bool started_ = false;
};

}  // namespace engine

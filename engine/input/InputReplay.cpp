/*
 * Plays a text script of timed input into the game. Parse turns the lines into entries, split into
 * sections that each begin with a wait for a text in the log. InjectDue then runs before each
 * frame: it queues the events that are due, collects the names of due shots for TakeDueShots and
 * passes a quit on to the World. At a wait it stops until the log subscriber has seen the text,
 * and then shifts the start time so the section plays on from that moment. The Watch carries this
 * between the logging threads and the playback.
 */
#include "engine/input/InputReplay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"

namespace engine {
namespace {
constexpr double kMaxTime = 1e7;        // seconds; about four months of play
constexpr float kMaxCoordinate = 1e6f;  // pixels
// Counts the whole line with its comment, but not the line ending.
constexpr size_t kMaxLineLength = 4096;

// Splits at spaces and tabs; runs of them make no empty words. The words are views into the line,
// which the wait parsing relies on to find its place in it.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word has to be a number, so "1.5s" fails. The last test turns away "inf" and "nan",
// which from_chars accepts.
bool ReadDouble(std::string_view s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool ReadFloat(std::string_view s, float& out, float limit) {
    double d;
    // Checked as a double before narrowing. A value equal to the limit passes, and `out` is left
    // alone on failure.
    if (!ReadDouble(s, d) || std::fabs(d) > limit) return false;
    out = static_cast<float>(d);
    return true;
}

bool ReadInt(std::string_view s, int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // "3.0" fails because reading stops at the dot; a number too large for 64 bits fails through
    // ec.
    return ec == std::errc() && p == s.data() + s.size();
}

// The messages of InjectDue have to begin with exactly this text. They quote the awaited text, and
// without the match a wait could be met by its own warning.
constexpr std::string_view kReplayLinePrefix = "input replay line ";

// A shot's name becomes a file name: plain characters only, no folders, no hidden files.
bool ReplayShotNameOk(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '.') return false;
    // The cast matters: isalnum is undefined for negative char values.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') return false;
    return true;
}
}  // namespace

// What the coming wait holds for, shared with the log subscriber (which may run on any thread):
// the latest line with its text since the section before it began, and the frame time then.
struct InputReplay::Watch {
    std::mutex mutex;
    std::string text;  // empty: no wait to come
    bool seen = false;
    double seenAt = 0;
    double frameTime = 0;  // the time of the frame being run
    void Arm(const std::string& t) {
        std::lock_guard lock(mutex);
        text = t;
        // Forgets the match of the previous wait, which would otherwise satisfy this one at once.
        seen = false;
    }
    void SetFrameTime(double t) {
        std::lock_guard lock(mutex);
        frameTime = t;
    }
    // Copies the answer out under the lock, so the caller logs with the mutex free. Logging can
    // lead back into Line, which takes the same mutex.
    bool Seen(double& at) {
        std::lock_guard lock(mutex);
        at = seenAt;
        return seen;
    }
    void Line(std::string_view line) {
        std::lock_guard lock(mutex);
        // The replay's own lines name the text; they do not count.
        if (line.rfind(kReplayLinePrefix, 0) == 0) return;
        // Matches the text anywhere in the line. A later match replaces the time, so the latest
        // one before the wait is handled counts.
        if (!text.empty() && line.find(text) != std::string_view::npos) {
            seen = true;
            seenAt = frameTime;
        }
    }
};

InputReplay::InputReplay() : watch_(std::make_shared<Watch>()) {}

InputReplay::~InputReplay() {
    if (subscription_ >= 0) Log::Unsubscribe(subscription_);
}

// Entries are collected in a local list and replace the old ones at the end, so a script with an
// error leaves the loaded one untouched. The error names the first bad line.
bool InputReplay::Parse(std::string_view text, std::string& error) {
    std::vector<Entry> entries;
    int lineNo = 0;
    int section = 0;
    size_t pos = 0;
    // Includes the position at the very end, so a last line without a newline and an empty text
    // take the same path; the checks for the end of the text leave the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Accepts files with Windows line endings.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        auto fail = [&](const std::string& why) {
            error = "input replay line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        if (raw.size() > kMaxLineLength) return fail("line too long");
        std::string_view line = raw;
        size_t hash = line.find('#');
        // `raw` is kept beside this, because a text event types its '#' as well.
        std::string_view code = hash == std::string_view::npos ? line : line.substr(0, hash);
        auto words = Words(code);
        if (words.empty()) {
            if (end == text.size()) break;
            continue;
        }
        Entry e;
        e.line = lineNo;
        e.section = section;
        if (!ReadDouble(words[0], e.time) || e.time < 0 || e.time > kMaxTime) return fail("expected a time in seconds");
        if (words.size() < 2) return fail("expected an event after the time");
        std::string_view kind = words[1];
        std::string_view action = words.size() > 2 ? words[2] : "";
        // An exact count, so extra words are an error. It has to be tested before `point`, which
        // indexes into the words unchecked.
        auto need = [&](size_t n) { return words.size() == n; };
        PlatformEvent& ev = e.event;
        auto point = [&](size_t i) {
            return ReadFloat(words[i], ev.x, kMaxCoordinate) && ReadFloat(words[i + 1], ev.y, kMaxCoordinate);
        };
        if (kind == "mouse") {
            if (action == "move") {
                if (!need(5) || !point(3)) return fail("expected: mouse move X Y");
                ev.type = PlatformEventType::MouseMove;
            } else if (action == "down" || action == "up") {
                int64_t b;
                if (!need(6) || !ReadInt(words[3], b) || b < 0 || b > 2 || !point(4))
                    return fail("expected: mouse down|up BUTTON(0-2) X Y");
                ev.type = action == "down" ? PlatformEventType::MouseDown : PlatformEventType::MouseUp;
                ev.button = static_cast<int>(b);
            } else if (action == "wheel") {
                if (!need(5) || !point(3)) return fail("expected: mouse wheel DX DY");
                ev.type = PlatformEventType::MouseWheel;
            } else {
                return fail("unknown mouse action '" + std::string(action) + "'");
            }
            entries.push_back(e);
        } else if (kind == "click") {
            // One line becomes three entries with the same time. The stable sort below keeps them
            // as move, down, up.
            if (!need(4) || !ReadFloat(words[2], ev.x, kMaxCoordinate) || !ReadFloat(words[3], ev.y, kMaxCoordinate))
                return fail("expected: click X Y");
            ev.type = PlatformEventType::MouseMove;
            entries.push_back(e);
            ev.type = PlatformEventType::MouseDown;
            entries.push_back(e);
            ev.type = PlatformEventType::MouseUp;
            entries.push_back(e);
        } else if (kind == "touch") {
            int64_t finger;
            if (!need(6) || !ReadInt(words[3], finger) || !point(4))
                return fail("expected: touch begin|move|end|cancel FINGER X Y");
            ev.finger = finger;
            if (action == "begin") ev.type = PlatformEventType::TouchDown;
            else if (action == "move") ev.type = PlatformEventType::TouchMove;
            else if (action == "end") ev.type = PlatformEventType::TouchUp;
            else if (action == "cancel") ev.type = PlatformEventType::TouchCancel;
            else return fail("unknown touch action '" + std::string(action) + "'");
            entries.push_back(e);
        } else if (kind == "key") {
            if (!need(4) || (action != "down" && action != "up")) return fail("expected: key down|up NAME");
            auto k = KeyCodeFromName(words[3]);
            if (!k || *k == KeyCode::None) return fail("unknown key '" + std::string(words[3]) + "'");
            ev.type = action == "down" ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
            ev.key = *k;
            entries.push_back(e);
        } else if (kind == "text") {
            // The rest of the line after "text " is typed as it stands (a '#' included).
            size_t at = raw.find("text");
            std::string_view rest = raw.substr(at + 4);
            // Removes one separator and no more, so two spaces before the words type one of them.
            if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
            if (rest.empty()) return fail("expected: text WORDS");
            ev.type = PlatformEventType::TextInput;
            ev.text.assign(rest);
            entries.push_back(e);
        } else if (kind == "tilt") {
            if (!need(5) || !ReadFloat(words[2], ev.x, 100) || !ReadFloat(words[3], ev.y, 100) || !ReadFloat(words[4], ev.z, 100))
                return fail("expected: tilt X Y Z");
            ev.type = PlatformEventType::Acceleration;
            entries.push_back(e);
        } else if (kind == "shot") {
            if (!need(3) || !ReplayShotNameOk(words[2]))
                return fail("expected: shot NAME (up to 64 letters, digits, '-', '_' or '.', not starting with '.')");
            e.kind = Kind::Shot;
            e.text.assign(words[2]);
            entries.push_back(e);
        } else if (kind == "wait") {
            // The rest of the line up to a comment is the text, inner spaces included.
            std::string_view rest = code.substr(static_cast<size_t>(words[1].data() + words[1].size() - code.data()));
            while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
            if (rest.empty()) return fail("expected: wait TEXT (a text of the log)");
            e.kind = Kind::Wait;
            e.text.assign(rest);
            // The wait belongs to the section it opens. Lines before the first wait form section
            // 0.
            e.section = ++section;
            entries.push_back(e);
        } else if (kind == "quit") {
            if (!need(2)) return fail("expected: quit");
            ev.type = PlatformEventType::Quit;
            entries.push_back(e);
        } else {
            return fail("unknown event '" + std::string(kind) + "'");
        }
        if (end == text.size()) break;
    }
    // Sections in file order; a section's wait first, then its lines by time.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Times are not compared across sections, so a line after a wait stays after it even with
        // a smaller time.
        if (a.section != b.section) return a.section < b.section;
        bool aw = a.kind == Kind::Wait, bw = b.kind == Kind::Wait;
        // The wait has to come first, because it sets the start time for the rest of its section.
        if (aw != bw) return aw;
        return a.time < b.time;
    });
    entries_ = std::move(entries);
    next_ = 0;
    // The next InjectDue starts the new script from its beginning.
    started_ = false;
    waiting_ = false;
    dueShots_.clear();
    // Subscribes once, and just for scripts that wait. The callback holds a weak pointer, so a
    // call that arrives late finds the Watch gone and does nothing.
    if (section > 0 && subscription_ < 0) {
        std::weak_ptr<Watch> watch = watch_;
        subscription_ = Log::Subscribe([watch](LogLevel, std::string_view line) {
            if (auto w = watch.lock()) w->Line(line);
        });
    }
    return true;
}

bool InputReplay::LoadFile(const std::string& path, std::string& error) {
    // Binary keeps the bytes as they are; Parse deals with the line endings.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the input replay '" + path + "'";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), error);
}

void InputReplay::Start() {
    // start_ moves with each wait, while origin_ stays for the times reported in the log.
    start_ = origin_ = World::Get().GetClock().Now();
    started_ = true;
    waiting_ = false;
    next_ = 0;
    // Searches from next_, so that has to be reset first.
    ArmNextWait();
}

// Looks ahead to the next wait while the section before it is still playing, so a line logged
// during that section already counts. An empty text switches the matching off.
void InputReplay::ArmNextWait() {
    for (size_t i = next_; i < entries_.size(); ++i)
        if (entries_[i].kind == Kind::Wait) {
            watch_->Arm(entries_[i].text);
            return;
        }
    watch_->Arm("");
}

std::vector<std::string> InputReplay::TakeDueShots() {
    std::vector<std::string> out;
    // The swap empties the list, so a due shot is handed out once.
    out.swap(dueShots_);
    return out;
}

// Shots that became due are no longer listed here, as next_ has passed them.
std::vector<std::string> InputReplay::PendingShots() const {
    std::vector<std::string> out;
    for (size_t i = next_; i < entries_.size(); ++i)
        if (entries_[i].kind == Kind::Shot) out.push_back(entries_[i].text);
    return out;
}

void InputReplay::InjectDue(InputState& state) {
    if (!started_) Start();
    Clock& clock = World::Get().GetClock();
    double now = clock.Now();
    double coming = now;
    // A virtual clock moves on by one step in the coming frame, so events are judged by the time
    // that frame will have. Other clocks use the present time.
    if (auto* v = dynamic_cast<VirtualClock*>(&clock)) coming += v->Step();
    // Set before the frame runs, so lines logged during it carry its time.
    watch_->SetFrameTime(coming);
    double elapsed = coming - start_;
    while (next_ < entries_.size()) {
        const Entry& e = entries_[next_];
        if (e.kind == Kind::Wait) {
            double at = 0;
            if (!watch_->Seen(at)) {
                // The waiting time counts from the first call that stops here, and the warning
                // comes once per wait.
                if (!waiting_) {
                    waiting_ = true;
                    warned_ = false;
                    waitSince_ = now;
                } else if (!warned_ && coming - waitSince_ > kWaitWarning) {
                    warned_ = true;
                    Log::Warning("input replay line " + std::to_string(e.line) + ": still waiting for \"" + e.text +
                                 "\" after " + std::to_string(static_cast<int>(kWaitWarning)) + " s");
                }
                // Nothing behind the wait plays before its text appears.
                return;
            }
            // The frame that wrote the line is the wait's time; the section plays on from there.
            waiting_ = false;
            char when[32];
            std::snprintf(when, sizeof when, "%.2f", at - origin_);
            Log::Info("input replay line " + std::to_string(e.line) + ": \"" + e.text + "\" at " + when + " s");
            // With a wait written at 5 and its line logged at 12, the start becomes 7, so a line
            // written at 6.5 plays at 13.5. If the text came before the wait was reached, later
            // lines may be due at once.
            start_ = at - e.time;
            elapsed = coming - start_;
            // Has to come before ArmNextWait, which would otherwise arm this wait again.
            ++next_;
            ArmNextWait();
            continue;
        }
        // The tolerance takes up rounding in summed steps: ten steps of 0.1 add up to slightly
        // less than 1, and a line at 1 still plays in the tenth frame. Stopping here is enough
        // because a section is sorted by time.
        if (e.time > elapsed + 1e-9) break;
        if (e.kind == Kind::Shot) dueShots_.push_back(e.text);
        else if (e.event.type == PlatformEventType::Quit) World::Get().RequestQuit();
        else state.Queue(e.event);
        ++next_;
    }
}

}  // namespace engine

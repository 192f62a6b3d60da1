#include "engine/input/InputReplay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"

namespace engine {
namespace {
constexpr double kMaxTime = 1e7;        // seconds; about four months of play
constexpr float kMaxCoordinate = 1e6f;  // pixels
constexpr size_t kMaxLineLength = 4096;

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

bool ReadDouble(std::string_view s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool ReadFloat(std::string_view s, float& out, float limit) {
    double d;
    if (!ReadDouble(s, d) || std::fabs(d) > limit) return false;
    out = static_cast<float>(d);
    return true;
}

bool ReadInt(std::string_view s, int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

bool InputReplay::Parse(std::string_view text, std::string& error) {
    std::vector<Entry> entries;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        auto fail = [&](const std::string& why) {
            error = "input replay line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        if (raw.size() > kMaxLineLength) return fail("line too long");
        std::string_view line = raw;
        size_t hash = line.find('#');
        auto words = Words(hash == std::string_view::npos ? line : line.substr(0, hash));
        if (words.empty()) {
            if (end == text.size()) break;
            continue;
        }
        Entry e;
        if (!ReadDouble(words[0], e.time) || e.time < 0 || e.time > kMaxTime) return fail("expected a time in seconds");
        if (words.size() < 2) return fail("expected an event after the time");
        std::string_view kind = words[1];
        std::string_view action = words.size() > 2 ? words[2] : "";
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
        } else if (kind == "quit") {
            if (!need(2)) return fail("expected: quit");
            ev.type = PlatformEventType::Quit;
            entries.push_back(e);
        } else {
            return fail("unknown event '" + std::string(kind) + "'");
        }
        if (end == text.size()) break;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    entries_ = std::move(entries);
    next_ = 0;
    started_ = false;
    return true;
}

bool InputReplay::LoadFile(const std::string& path, std::string& error) {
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
    start_ = World::Get().GetClock().Now();
    started_ = true;
    next_ = 0;
}

void InputReplay::InjectDue(InputState& state) {
    if (!started_) Start();
    Clock& clock = World::Get().GetClock();
    double coming = clock.Now();
    if (auto* v = dynamic_cast<VirtualClock*>(&clock)) coming += v->Step();
    double elapsed = coming - start_;
    while (next_ < entries_.size() && entries_[next_].time <= elapsed + 1e-9) {
        const PlatformEvent& e = entries_[next_].event;
        if (e.type == PlatformEventType::Quit) World::Get().RequestQuit();
        else state.Queue(e);
        ++next_;
    }
}

}  // namespace engine

/*
 * Decides which log lines are written now and which are only counted, using a table keyed by the
 * full text. Filter first lets Sweep report and drop old entries, then counts the line as a repeat
 * or enters it as new. There is no lock here; Log calls in with its own mutex held.
 */
#include "engine/core/LogRepeats.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

std::string LogRepeats::Summary(std::string_view text, int64_t repeats) {
    // Only the first line of a longer text is kept; without a newline, find gives npos and substr
    // takes everything.
    std::string_view head = text.substr(0, text.find('\n'));
    return std::string(head) + " (repeated " + std::to_string(repeats) + (repeats == 1 ? " time)" : " times)");
}

void LogRepeats::Sweep(double now, std::vector<Line>& out) {
    for (auto it = seen_.begin(); it != seen_.end();) {
        Entry& e = it->second;
        if (e.repeats > 0 && now - e.lastSummary >= kSummaryInterval) {
            out.push_back({e.level, Summary(it->first, e.repeats)});
            e.repeats = 0;
            e.lastSummary = now;
        }
        if (e.repeats == 0 && now - e.lastSeen > kForget) it = seen_.erase(it);
        else ++it;
    }
}

void LogRepeats::Filter(LogLevel level, std::string_view line, double now, std::vector<Line>& out) {
    Sweep(now, out);
    std::string key(line);
    auto it = seen_.find(key);
    if (it != seen_.end() && now - it->second.lastSeen <= kForget) {
        Entry& e = it->second;
        e.lastSeen = now;
        ++e.repeats;
        // A line first seen at 0 s and again at 2 s is summed up at once as "(repeated 1 time)"; a
        // repeat at 0.4 s waits for a later call.
        if (now - e.lastSummary >= kSummaryInterval) {
            out.push_back({level, Summary(line, e.repeats)});
            e.repeats = 0;
            e.lastSummary = now;
        }
        return;
    }
    if (seen_.size() >= kMaxTracked) {
        // Forget the line seen longest ago (its pending count is reported first).
        auto oldest = seen_.begin();
        for (auto j = seen_.begin(); j != seen_.end(); ++j)
            if (j->second.lastSeen < oldest->second.lastSeen) oldest = j;
        if (oldest->second.repeats > 0) out.push_back({oldest->second.level, Summary(oldest->first, oldest->second.repeats)});
        seen_.erase(oldest);
    }
    seen_[std::move(key)] = Entry{level, 0, now, now};
    out.push_back({level, std::string(line)});
}

void LogRepeats::Flush(std::vector<Line>& out) {
    // In the order the lines were last seen, so the summary reads like the log.
    std::vector<std::pair<const std::string*, Entry*>> pending;
    for (auto& [text, e] : seen_)
        if (e.repeats > 0) pending.emplace_back(&text, &e);
    // The table has no defined order, so equal times are settled by text to keep the output the
    // same.
    std::sort(pending.begin(), pending.end(), [](auto& a, auto& b) {
        return a.second->lastSeen != b.second->lastSeen ? a.second->lastSeen < b.second->lastSeen : *a.first < *b.first;
    });
    for (auto& [text, e] : pending) {
        out.push_back({e->level, Summary(*text, e->repeats)});
        e->repeats = 0;
    }
}

}  // namespace engine

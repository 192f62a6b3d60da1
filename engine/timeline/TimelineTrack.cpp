/*
 * Holds the table of track kinds that the reader looks up by type name, and computes where a track
 * ends.
 */
#include "engine/timeline/TimelineTrack.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {

// std::less<> lets FindKind search by string_view without building a string. Map nodes do not
// move, so pointers from FindKind survive later registrations.
std::map<std::string, TimelineTrack::KindInfo, std::less<>>& TrackKinds() {
    static auto* kinds = new std::map<std::string, TimelineTrack::KindInfo, std::less<>>{
        {"ActivationTrack", {TrackKind::Activation, ""}},
        {"AnimationTrack", {TrackKind::Animation, "AnimationClipAsset"}},
        {"SignalTrack", {TrackKind::Signal, ""}},
        {"ClipTrack", {TrackKind::Clips, ""}},
    };
    return *kinds;
}

}  // namespace

// Returns 0 for an empty track.
double TimelineTrack::End() const {
    double end = 0;
    for (const auto& c : clips) end = std::max(end, c.End());
    for (const auto& m : markers) end = std::max(end, m->time);
    return end;
}

// Registering a name again replaces its entry.
void TimelineTrack::RegisterKind(std::string typeName, std::string defaultClipType) {
    TrackKinds()[std::move(typeName)] = KindInfo{TrackKind::Clips, std::move(defaultClipType)};
}

const TimelineTrack::KindInfo* TimelineTrack::FindKind(std::string_view typeName) {
    auto& kinds = TrackKinds();
    auto it = kinds.find(typeName);
    return it == kinds.end() ? nullptr : &it->second;
}

}  // namespace engine

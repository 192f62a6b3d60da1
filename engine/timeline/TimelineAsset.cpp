/*
 * Loads a timeline through TimelineReader and answers its duration and track lookups.
 */
#include "engine/timeline/TimelineAsset.h"

#include <algorithm>

#include "engine/reflect/TypeBuilder.h"
#include "engine/timeline/TimelineReader.h"

namespace engine {

// Writes `error` only on failure, so a successful read leaves the caller's string as it was;
// `error` may be null.
std::shared_ptr<TimelineAsset> TimelineAsset::FromJson(std::string_view text, const std::string& fileName,
                                                       AssetResolver* assets, std::string* error) {
    TimelineReader reader(fileName, assets);
    auto asset = reader.Read(text);
    if (!asset && error) *error = reader.Error();
    return asset;
}

// With no explicit duration, tracks ending at 2 and 5 give 5, and a timeline without tracks gives
// 0.
double TimelineAsset::GetDuration() const {
    if (duration_ >= 0) return duration_;
    double end = 0;
    for (const auto& t : tracks_) end = std::max(end, t.End());
    return end;
}

const TimelineTrack* TimelineAsset::FindTrack(std::string_view name) const {
    for (const auto& t : tracks_)
        if (t.name == name) return &t;
    return nullptr;
}

void TimelineAsset::Reflect(TypeBuilder<TimelineAsset>& t) {
    t.Base<Object>().Property("duration", &TimelineAsset::GetDuration);
}

}  // namespace engine

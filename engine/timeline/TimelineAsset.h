#pragma once
// A timeline: tracks of clips and markers, loaded from a ".timeline.json" file (see
// docs/content-format.md). Its duration is the file's "duration", else the end of its last
// clip or marker.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/timeline/TimelineTrack.h"

namespace engine {

class AssetResolver;
template <class T>
class TypeBuilder;

class TimelineAsset : public Object {
    SPROUT_OBJECT(TimelineAsset, Object)
public:
    // Reads a timeline; nullptr and `error` = "<file>: <field>: <what is wrong>" when the text
    // is not a valid timeline. `assets` resolves asset references of clips (may be nullptr).
    static std::shared_ptr<TimelineAsset> FromJson(std::string_view text, const std::string& fileName,
                                                   AssetResolver* assets, std::string* error);

    double GetDuration() const;
    void SetDuration(double seconds) { duration_ = seconds; }
    const std::vector<TimelineTrack>& Tracks() const { return tracks_; }
    std::vector<TimelineTrack>& MutableTracks() { return tracks_; }
    const TimelineTrack* FindTrack(std::string_view name) const;

    static void Reflect(TypeBuilder<TimelineAsset>& t);

private:
    double duration_ = -1;  // < 0: from the tracks
    std::vector<TimelineTrack> tracks_;
};

}  // namespace engine

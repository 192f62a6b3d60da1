#pragma once
// One clip of a track: where it sits on the timeline, how it blends in and out, and its
// payload. Times are seconds.
#include <memory>
#include <string>

#include "engine/timeline/ClipAsset.h"

namespace engine {

struct TimelineClip {
    std::string name;
    double start = 0;
    double duration = 1;
    double easeIn = 0;     // seconds over which the weight rises from 0 to 1
    double easeOut = 0;    // seconds over which it falls back to 0 at the end
    double clipIn = 0;     // local time of the payload at the clip's start
    double timeScale = 1;  // payload seconds per timeline second
    std::shared_ptr<ClipAsset> asset;

    double End() const { return start + duration; }
    // Whether timeline time `t` lies inside the clip: [start, end), and also at the very end
    // when `atTimelineEnd` (a held last frame keeps clips that end there).
    bool Contains(double t, bool atTimelineEnd) const {
        return t >= start && (t < End() || (atTimelineEnd && t <= End()));
    }
    // The payload's own time at timeline time `t`.
    double LocalTime(double t) const { return clipIn + (t - start) * timeScale; }
    // The blend weight at timeline time `t` (inside the clip), 0..1.
    float WeightAt(double t) const;
};

}  // namespace engine

/*
 * Converts the time an entry has played into a time within its animation, and exposes the entry to
 * scripts.
 */
#include "engine/skeletal/TrackEntry.h"

#include <cmath>

#include "engine/reflect/TypeRegistry.h"

namespace engine::skeletal {

float TrackEntry::AnimationTime() const {
    float d = AnimationEnd();
    // Covers a missing animation as well as one of zero length, and keeps the division below from
    // dividing by zero.
    if (d <= 0) return 0;
    if (loop) {
        // The same cycle count as the completion notices (sums of frame steps fall just short).
        float cycles = std::floor((trackTime + 1e-5f) / d);
        // With d = 1, a trackTime of 2.5 gives 0.5. At 0.999995 the tolerance already counts one
        // cycle, so t is slightly negative and becomes 0, the start of the next cycle.
        float t = trackTime - cycles * d;
        return t < 0 ? 0 : t;
    }
    return trackTime < d ? trackTime : d;
}

void TrackEntry::Reflect(TypeBuilder<TrackEntry>& t) {
    // Properties with a single function have no setter. A negative MixDuration is stored as 0; the
    // other setters store what they get.
    t.Base<Object>()
        .Property("Animation", [](TrackEntry* e) { return e->animation ? e->animation->name : std::string(); })
        .Property("TrackIndex", [](TrackEntry* e) { return e->trackIndex; })
        .Property("Loop", [](TrackEntry* e) { return e->loop; }, [](TrackEntry* e, bool v) { e->loop = v; })
        .Property("TimeScale", [](TrackEntry* e) { return e->timeScale; }, [](TrackEntry* e, float v) { e->timeScale = v; })
        .Property("Alpha", [](TrackEntry* e) { return e->alpha; }, [](TrackEntry* e, float v) { e->alpha = v; })
        .Property("Delay", [](TrackEntry* e) { return e->delay; })
        .Property("TrackTime", [](TrackEntry* e) { return e->trackTime; }, [](TrackEntry* e, float v) { e->trackTime = v; })
        .Property("MixDuration", [](TrackEntry* e) { return e->mixDuration; },
                  [](TrackEntry* e, float v) { e->mixDuration = v >= 0 ? v : 0; })
        .Property("AnimationEnd", &TrackEntry::AnimationEnd)
        .Property("AnimationTime", &TrackEntry::AnimationTime);
}

}  // namespace engine::skeletal

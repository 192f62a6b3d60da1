/*
 * Computes a clip's blend weight from its ease-in and ease-out ramps.
 */
#include "engine/timeline/TimelineClip.h"

#include <algorithm>

namespace engine {

// Where the ramps overlap the lower value wins. Start 2, duration 4, easeOut 2: at time 5 the
// local time is 3, so (4 - 3) / 2 = 0.5.
float TimelineClip::WeightAt(double t) const {
    const double local = t - start;
    double w = 1;
    if (easeIn > 0 && local < easeIn) w = std::max(0.0, local / easeIn);
    if (easeOut > 0 && local > duration - easeOut) w = std::min(w, std::max(0.0, (duration - local) / easeOut));
    return static_cast<float>(std::clamp(w, 0.0, 1.0));
}

}  // namespace engine

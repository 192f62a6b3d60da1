#pragma once
// A point on a track's time line that the player reports to the receivers of the track's bound
// node when play passes it. Kinds are reflected subclasses, read from the file by type name.
#include "engine/core/Object.h"

namespace engine {

template <class T>
class TypeBuilder;

class TimelineMarker : public Object {
    SPROUT_OBJECT(TimelineMarker, Object)
public:
    double time = 0;
    // Also reported when play starts after it (a start from a later time).
    bool retroactive = false;
    // Reported at most once per build of the player's graph (loops included).
    bool emitOnce = false;

    static void Reflect(TypeBuilder<TimelineMarker>& t);
};

}  // namespace engine

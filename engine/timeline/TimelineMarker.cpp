/*
 * Registers the marker base's time and reporting flags with reflection, each with a short
 * description.
 */
#include "engine/timeline/TimelineMarker.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void TimelineMarker::Reflect(TypeBuilder<TimelineMarker>& t) {
    t.Base<Object>()
        .Field("time", &TimelineMarker::time, "Seconds from the timeline's start")
        .Field("retroactive", &TimelineMarker::retroactive, "Also reported when play starts after it")
        .Field("emitOnce", &TimelineMarker::emitOnce, "Reported at most once per graph build");
}

}  // namespace engine

/*
 * Exposes a marker's signal name to reflection, on top of the TimelineMarker fields.
 */
#include "engine/timeline/SignalMarker.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void SignalMarker::Reflect(TypeBuilder<SignalMarker>& t) {
    t.Base<TimelineMarker>().Field("signal", &SignalMarker::signal, "Name of the signal the marker raises");
}

}  // namespace engine

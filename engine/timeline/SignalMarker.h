#pragma once
// A marker that names a signal: receivers answer signals by name.
#include <string>

#include "engine/timeline/TimelineMarker.h"

namespace engine {

class SignalMarker : public TimelineMarker {
    SPROUT_OBJECT(SignalMarker, TimelineMarker)
public:
    std::string signal;

    static void Reflect(TypeBuilder<SignalMarker>& t);
};

}  // namespace engine

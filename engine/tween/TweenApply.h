#pragma once
// What each kind of tween reads when it starts and writes as it runs. Library-internal.
#include "engine/tween/TweenRecord.h"

namespace engine {

class TweenManager;

class TweenApply {
public:
    // Reads the start values (and builds paths and shakes).
    static void Start(TweenManager& manager, TweenRecord& r, TweenExtra* x);
    // Writes the value at eased progress e. The target is alive (the manager checked).
    static void Apply(TweenRecord& r, TweenExtra* x, float e);
};

}  // namespace engine

#pragma once
// The primary pointer as the script components read it: whether its button is held and where
// it is, in screen pixels. Reads "not held" until the input layer is wired in here.
#include "engine/core/Math.h"

// True while the primary pointer button is held; `position` is then set.
bool ReadPrimaryPointer(engine::Vector3& position);

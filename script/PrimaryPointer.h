#pragma once
// The primary pointer as the script components read it: whether it is held and where it is, in
// screen pixels. The primary pointer is the left mouse button, else the first touch that is
// down (its earliest finger still on the screen).
#include "engine/core/Math.h"

// True while the primary pointer button is held; `position` is then set.
bool ReadPrimaryPointer(engine::Vector3& position);

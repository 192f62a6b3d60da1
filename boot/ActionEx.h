#pragma once
// The callback currency between scripts and components: one, two (target, argument) or three
// object arguments. A Lua function converts to any of them; two conversions of the same function
// compare equal, so duplicate checks and removals by the function work.
#include "engine/reflect/Delegate.h"
#include "engine/reflect/Value.h"

using ActionEx = engine::Delegate<engine::Value>;
using ActionExWithTar = engine::Delegate<engine::Value, engine::Value>;
using ActionExThree = engine::Delegate<engine::Value, engine::Value, engine::Value>;

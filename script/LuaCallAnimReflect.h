#pragma once
// The animation half of the `LuaCall` script surface (frame and skeletal animation, the
// sequencers), added to the global by LuaCall::Register.
#include "engine/reflect/TypeBuilder.h"

void RegisterLuaCallAnim(engine::TypeBuilder<engine::Object>& t);

#pragma once
// A script's event handler: takes the registration's target and the event's EvtParam, so a
// method of a script table registered with that table as target is called with it as self.
#include "engine/reflect/Delegate.h"
#include "services/EvtParam.h"

using EventHandlerDelegate2Lua = engine::Delegate<const engine::Value&, EvtParam&>;

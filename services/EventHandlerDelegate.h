#pragma once
// A component's event handler: takes the event's EvtParam. Handlers compare by identity (the
// same script function, or copies of one native delegate), which the bus's duplicate check
// and removal use.
#include "engine/reflect/Delegate.h"
#include "services/EvtParam.h"

using EventHandlerDelegate = engine::Delegate<EvtParam&>;

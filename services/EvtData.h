#pragma once
// One registration on the event bus.
#include "services/EventHandlerDelegate.h"
#include "services/EventHandlerDelegate2Lua.h"

namespace engine {
class LuaFunction;
}

struct EvtData {
    engine::Value target;                 // may be empty
    EventHandlerDelegate handler;         // may be empty
    EventHandlerDelegate2Lua luaHandler;  // may be empty; wins over handler when both are set
    // The Lua function behind luaHandler, when it is one; the bus calls it without the
    // generic conversions. Kept alive by luaHandler.
    engine::LuaFunction* luaFunction = nullptr;
};

/*
 * Forwards animation event keys to the event bus singleton.
 */
#include "script/AnimEvtHook.h"

#include "services/EventMgr.h"

void SendAnimEvtToEventBus(const std::string& key) {
    EventMgr* bus = EventMgr::Instance();
    bus->Send(bus->GetEvtKey("EvtAnimEvt"), engine::Value(key));
}

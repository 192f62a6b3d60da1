#pragma once
// Where animation events of script components leave for the event bus.
#include <string>

// Sends "EvtAnimEvt" (its name translated through the scripts' event table) with `key` as
// payload on the event bus.
void SendAnimEvtToEventBus(const std::string& key);

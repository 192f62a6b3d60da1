#include "script/AnimEvtHook.h"

void SendAnimEvtToEventBus(const std::string& key) { (void)key; }

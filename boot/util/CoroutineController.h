#pragma once
// A persistent service holding one long-running routine, which it can stop.
#include <functional>

#include "boot/DDOLSingleton.h"

class CoroutineController : public DDOLSingleton<CoroutineController> {
    SPROUT_OBJECT(CoroutineController, engine::Component)
public:
    // The routine's stop action, or empty.
    std::function<void()> aliveCor;

    // Does nothing (kept for scripts).
    void StartAliveCor() {}
    // Stops the held routine, when there is one, and forgets it.
    void StopAliveCor();

    static void Reflect(engine::TypeBuilder<CoroutineController>& t);
};

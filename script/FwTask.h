#pragma once
// A task of an FwLuaRun's task list: calls CallBack(parm) every `deltaTime` seconds of real
// (unscaled) time. `times` > 0 runs it that many times, 0 once, a negative value until it is
// removed. The interval restarts from 0 after each run.
#include "boot/ActionEx.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class FwTask : public engine::Object {
    SPROUT_OBJECT(FwTask, engine::Object)
public:
    float timer = 0;      // seconds accumulated since the last run
    float deltaTime = 0;  // interval in seconds
    int times = -1;       // remaining runs
    engine::Value parm;   // handed to the callback
    ActionEx CallBack;
    bool ignorePause = false;

    // Resets the timer, counts the run down and calls the callback.
    void DoAct();

    static void Reflect(engine::TypeBuilder<FwTask>& t);
};

#pragma once
// One scheduled callback of Timer.
#include "boot/ActionEx.h"
#include "engine/core/Object.h"
#include "engine/reflect/Value.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class TimerTask : public engine::Object {
    SPROUT_OBJECT(TimerTask, engine::Object)
public:
    double nextActTime = 0;    // real time (s since start-up) at which it is next due
    float deltaTime = 0;       // interval in seconds
    int times = -1;            // runs left; negative: without end
    engine::Value thisObject;  // owner, and the callback's argument; may be empty
    ActionEx CallBack;

    // One run: moves the due time on by one interval (keeping the first schedule, so after a
    // stall it catches up one run per frame), counts the run down, then calls back.
    void DoAct();

    static void Reflect(engine::TypeBuilder<TimerTask>& t);
};

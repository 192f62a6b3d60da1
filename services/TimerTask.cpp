/*
 * Carries out one run of a timer task and exposes its fields to reflection.
 */
#include "services/TimerTask.h"

#include "engine/reflect/TypeBuilder.h"

void TimerTask::DoAct() {
    nextActTime += deltaTime;
    if (times > 0) --times;
    // Called last, so the callback sees the new due time and the lowered count, and an error
    // thrown here leaves both updated.
    CallBack(thisObject);
}

void TimerTask::Reflect(engine::TypeBuilder<TimerTask>& t) {
    t.Base<engine::Object>()
        .Field("nextActTime", &TimerTask::nextActTime, "", false)
        .Field("deltaTime", &TimerTask::deltaTime, "", false)
        .Field("times", &TimerTask::times, "", false)
        .Field("thisObject", &TimerTask::thisObject, "", false)
        .Field("CallBack", &TimerTask::CallBack, "", false)
        .Method("DoAct", &TimerTask::DoAct);
}

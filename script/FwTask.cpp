/*
 * Carries out one firing of a task and exposes its state to reflection; DoAct neither advances the
 * timer nor removes a finished task.
 */
#include "script/FwTask.h"

#include "engine/reflect/TypeBuilder.h"

void FwTask::DoAct() {
    timer = 0;
    if (times > 0) --times;
    // Called last, so the callback sees the count already lowered: 2 when it was 3.
    if (CallBack) CallBack(parm);
}

void FwTask::Reflect(engine::TypeBuilder<FwTask>& t) {
    t.Field("timer", &FwTask::timer, "", false)
        .Field("deltaTime", &FwTask::deltaTime, "", false)
        .Field("times", &FwTask::times, "", false)
        .Field("parm", &FwTask::parm, "", false)
        .Field("CallBack", &FwTask::CallBack, "", false)
        .Field("ignorePause", &FwTask::ignorePause, "", false)
        .Method("DoAct", &FwTask::DoAct);
}

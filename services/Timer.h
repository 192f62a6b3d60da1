#pragma once
// Repeating and one-shot callbacks on real (unscaled) time, optionally grouped by an owner.
// A persistent service; "EvtOnPause" and "EvtOnResume" on the event bus freeze and thaw every
// task, and the paused time is not counted. Callbacks run inside the frame tick and may add and
// remove tasks (ClearAll of their own owner included); their errors are not caught here.
//
//   auto task = Timer::Instance()->AddTimerTask(1.0f, onTick, this, 3);   // three runs, 1 s apart
//   Timer::Instance()->ClearAll(this);
#include <memory>
#include <vector>

#include "boot/DDOLSingleton.h"
#include "services/EventHandlerDelegate.h"
#include "services/TimerTask.h"

class Timer : public DDOLSingleton<Timer> {
    SPROUT_OBJECT(Timer, engine::Component)
public:
    // times: n > 0 runs n times, 0 once, negative until stopped. Without a callback: nullptr and
    // nothing scheduled. Due first at now + deltaTime.
    std::shared_ptr<TimerTask> AddTimerTask(float deltaTime, ActionEx callback, engine::Value thisObject = {},
                                            int times = -1);
    // Removes the task; it never runs again. A task that is not scheduled: nothing.
    void StopTimer(const TimerTask* task);
    // Removes every task whose owner is set and equals thisObject.
    void ClearAll(const engine::Value& thisObject);

    void Pause();
    // Shifts every task by the length of the pause; without a pause, nothing.
    void Resume();

    bool IsPaused() const { return bPaused; }
    const std::vector<std::shared_ptr<TimerTask>>& Tasks() const { return m_timerTask; }

    static void Reflect(engine::TypeBuilder<Timer>& t);

protected:
    void OnCreate() override;
    void OnTick() override;
    void OnDestroy() override;

private:
    std::vector<std::shared_ptr<TimerTask>> m_timerTask;  // in order of creation
    bool bPaused = false;
    double stopTime = 0;  // real time at which the last pause began
};

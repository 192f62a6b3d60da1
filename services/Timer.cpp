/*
 * Keeps a list of shared tasks and, on each tick, runs those whose due time has passed on the
 * real-time clock. AddTimerTask fills the list; StopTimer, ClearAll and the tick itself shrink it,
 * and a callback may do so while the tick is still walking it. Pausing makes the tick return at
 * once, and resuming moves the due times on by the length of the pause. Both are driven by event
 * bus handlers that live from OnCreate to OnDestroy.
 */
#include "services/Timer.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "services/EventMgr.h"

namespace {
double Now() { return engine::Time::realtimeSinceStartup(); }
}  // namespace

std::shared_ptr<TimerTask> Timer::AddTimerTask(float deltaTime, ActionEx callback, engine::Value thisObject,
                                               int times) {
    if (!callback) return nullptr;
    auto task = std::make_shared<TimerTask>();
    task->deltaTime = deltaTime;
    task->nextActTime = Now() + deltaTime;
    task->times = times;
    task->thisObject = std::move(thisObject);
    task->CallBack = std::move(callback);
    m_timerTask.push_back(task);
    return task;
}

void Timer::StopTimer(const TimerTask* task) {
    if (!task) return;
    auto it = std::find_if(m_timerTask.begin(), m_timerTask.end(), [&](const auto& t) { return t.get() == task; });
    if (it != m_timerTask.end()) m_timerTask.erase(it);
}

void Timer::ClearAll(const engine::Value& thisObject) {
    // A nil owner clears nothing; tasks added without an owner have to end by their count or
    // through StopTimer.
    if (thisObject.IsNil()) return;
    std::erase_if(m_timerTask, [&](const std::shared_ptr<TimerTask>& t) {
        return t && !t->thisObject.IsNil() && t->thisObject == thisObject;
    });
}

void Timer::Pause() {
    stopTime = Now();
    bPaused = true;
}

void Timer::Resume() {
    if (!bPaused) return;
    bPaused = false;
    // Paused at 100 with a task due at 103 and resumed at 110: the due time becomes 113, so 3 s
    // are still left.
    double paused = Now() - stopTime;
    for (auto& t : m_timerTask)
        if (t) t->nextActTime += paused;
}

void Timer::OnTick() {
    if (bPaused) return;
    const double now = Now();
    // Last to first; callbacks may shorten the list, so each index is checked again.
    for (size_t i = m_timerTask.size(); i-- > 0;) {
        if (i >= m_timerTask.size()) continue;
        TimerTask* task = m_timerTask[i].get();
        if (!task || !(task->nextActTime < now)) continue;
        std::shared_ptr<TimerTask> hold = m_timerTask[i];  // the callback may stop it
        task->DoAct();
        if (task->times == 0) {
            // The callback may have removed tasks and shifted the list, so the index is used only
            // if it still holds this task. Otherwise StopTimer searches by pointer, and does
            // nothing if the task is already gone.
            if (i < m_timerTask.size() && m_timerTask[i].get() == task)
                m_timerTask.erase(m_timerTask.begin() + static_cast<std::ptrdiff_t>(i));
            else
                StopTimer(task);
        }
    }
}

void Timer::OnCreate() {
    // The handlers keep a Ref and test it before use. They are registered with this object as
    // owner, the same value that OnDestroy passes to UnRegAll.
    engine::Ref<Timer> self(this);
    EventMgr* bus = EventMgr::Instance();
    bus->Reg("EvtOnPause", EventHandlerDelegate([self](EvtParam&) {
                 if (self) self->Pause();
             }),
             engine::Value(this));
    bus->Reg("EvtOnResume", EventHandlerDelegate([self](EvtParam&) {
                 if (self) self->Resume();
             }),
             engine::Value(this));
}

void Timer::OnDestroy() {
    if (EventMgr* bus = EventMgr::Peek()) bus->UnRegAll(engine::Value(this));
}

void Timer::Reflect(engine::TypeBuilder<Timer>& t) {
    t.Base<engine::Component>()
        .StaticProperty("Instance", [] { return Timer::Instance(); })
        .Method(
            "AddTimerTask",
            [](Timer* timer, float deltaTime, ActionEx callback, engine::Value thisObject, engine::Value times) {
                int n = -1;  // a missing count runs without end
                // Clamped before the cast, because a 64-bit count may not fit an int.
                if (!times.IsNil()) n = static_cast<int>(std::clamp<int64_t>(times.AsInt(), INT32_MIN, INT32_MAX));
                return timer->AddTimerTask(deltaTime, std::move(callback), std::move(thisObject), n);
            },
            engine::Optional{2})
        .Method("StopTimer", [](Timer* timer, TimerTask* task) { timer->StopTimer(task); })
        .Method("ClearAll", [](Timer* timer, engine::Value thisObject) { timer->ClearAll(thisObject); });
}

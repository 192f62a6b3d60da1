// LuaCall: events, timing and object pools.
#include "boot/RunEnv.h"
#include "engine/core/Log.h"
#include "script/LuaCall.h"
#include "services/EventMgr.h"
#include "services/ObjectPoolManager.h"
#include "services/Timer.h"

// The callTarget stored with the handler is what UnRegEvt and UnRegAll take to remove it again, so
// scripts should pass the same value to both sides.
void LuaCall::RegEvt(const std::string& eventType, const engine::Value& handler, const engine::Value& callTarget) {
    auto fn = handler.AsFunction();
    if (!fn) {
        // A nil handler is skipped quietly; other values that are no function are logged. Neither
        // is registered.
        if (!handler.IsNil()) engine::Log::Error("LuaCall.RegEvt: the handler of " + eventType + " is not a function");
        return;
    }
    EventMgr::Instance()->Reg(eventType, EventHandlerDelegate2Lua::FromScript(std::move(fn)), callTarget);
}

void LuaCall::UnRegEvt(const std::string& eventType, const engine::Value& callTarget) {
    EventMgr::Instance()->UnReg(eventType, callTarget);
}

// Takes no target, so the removal can't be limited to the handlers of one caller.
void LuaCall::UnRegEvtByKey(const std::string& eventType) { EventMgr::Instance()->UnRegByKey(eventType); }

void LuaCall::SendEvt(const std::string& eventType, const engine::Value& data) {
    EventMgr::Instance()->Send(eventType, data);
}

void LuaCall::UnRegAll(const engine::Value& callTarget) { EventMgr::Instance()->UnRegAll(callTarget); }

// The returned task is the handle for StopTimer, while thisObject is what ClearTimer takes to stop
// timers without a handle.
std::shared_ptr<TimerTask> LuaCall::AddTimer(float deltaTime, ActionEx callback, const engine::Value& thisObject,
                                             int times) {
    return Timer::Instance()->AddTimerTask(deltaTime, std::move(callback), thisObject, times);
}

void LuaCall::StopTimer(const TimerTask* timerTask) {
    // Null is accepted, so a script may stop a timer it never started.
    if (timerTask) Timer::Instance()->StopTimer(timerTask);
}

void LuaCall::ClearTimer(const engine::Value& thisObject) { Timer::Instance()->ClearAll(thisObject); }

void LuaCall::DelayCall(float time, ActionEx act) {
    // Nothing is scheduled for an empty callback.
    if (!act) return;
    // The delayed call passes no argument but ActionEx expects one, so the lambda supplies an
    // empty Value.
    RunEnv::DelayCall(time, engine::Delegate<>([act = std::move(act)] { act(engine::Value()); }));
}

int LuaCall::ObjectPoolCreate(engine::Object* templateObject, int count) {
    return ObjectPoolManager::Instance()->New(templateObject, count);
}

engine::Node* LuaCall::ObjectPoolSpawn(engine::Object* templateObject, engine::Object* parent) {
    return ObjectPoolManager::Instance()->Spawn(templateObject, parent);
}

void LuaCall::ObjectPoolUnSpawn(engine::Object* obj) { ObjectPoolManager::Instance()->Unspawn(obj); }

void LuaCall::ObjectPoolUnSpawnChildren(engine::Object* parent) {
    ObjectPoolManager::Instance()->UnspawnChildren(parent);
}

void LuaCall::ObjectPoolClearAll() { ObjectPoolManager::Instance()->ClearAll(); }

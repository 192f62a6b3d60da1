/*
 * Runs a node's scripts in one shared table: creation executes the chunks, looks up the lifecycle
 * functions in the table, and the engine's callbacks then call them. Updates normally go through
 * the batches of FwLuaRunUpdates; a tick returns early when an earlier batch covered its frame and
 * no other work waits. The same tick serves the input listener, the collector and the timed tasks.
 * Script code may destroy this component during a call, so a Ref is held across such calls and
 * tested before members are touched again.
 */
#include "script/FwLuaRun.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "boot/RunEnv.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/lua/LuaEnv.h"
#include "engine/reflect/TypeBuilder.h"
#include "script/AnimEvtHook.h"
#include "script/FwLuaRunMgr.h"
#include "script/FwLuaRunUpdates.h"
#include "script/InjectionPass.h"
#include "script/LuaCalls.h"
#include "script/PrimaryPointer.h"
#include "script/ScriptChunks.h"

void ReflectTimeline(engine::TypeBuilder<FwLuaRun>& t);  // FwLuaRunTimeline.cpp

FwLuaRun::FwLuaRun() = default;

FwLuaRun::~FwLuaRun() {
    FwLuaRunUpdates::Instance().Remove(this);
    DropTimelineCallbacks();
    // Needed only when OnDestroy has not already cleared the flag. The Find test keeps the entry
    // of another component registered for the same transform.
    if (registered_ && FwLuaRunMgr::Instance().Find(GetTransform()) == this) FwLuaRunMgr::Instance().Remove(GetTransform());
}

std::shared_ptr<engine::ScriptTable> FwLuaRun::GetTable() const { return scriptEnv; }

void FwLuaRun::OnCreate() {
    engine::Node* node = GetNode();
    ScriptChunks::UseChildSceneCamera(*node);
    engine::LuaEnv& env = RunEnv::GetLuaEnv();
    luaEnv = &env;
    engine::Ref<FwLuaRun> self(this);
    try {
        scriptEnv = ScriptChunks::NewScriptTable(env);
        // The component and the injected objects go into the table before any chunk runs, so
        // top-level script code can already use them.
        scriptEnv->RawSet("self", engine::Value(this));
        Inject();
        ScriptChunks::SetNodeEntries(*scriptEnv, *node);
    } catch (const std::exception& e) {
        engine::Log::Error(ScriptChunks::Describe(*this) + ": cannot build the script table: " + e.what());
        return;
    }
    // All chunks write to the same table in list order, and functions are looked up only after the
    // last one: if two scripts both set "update", the later one is used.
    for (const auto& script : luaScripts) {
        engine::TextAsset* asset = script.Get();
        if (!asset) continue;
        bool ok = ScriptChunks::Run(env, asset->GetText(), ScriptChunks::ChunkName(*asset), scriptEnv.get(), *this);
        // Tested before anything else, since the chunk may have destroyed this component.
        if (!self) return;
        if (!ok) return;  // creation stops here: no lifecycle functions, not registered
    }
    // Bound before "awake" runs, so lifecycle functions that "awake" itself puts in the table are
    // not picked up.
    BindLifecycle(env);
    if (auto awake = ScriptChunks::Function(*scriptEnv, "awake")) {
        bool ok = ScriptChunks::Call(*awake, *this, "awake");
        if (!self || !ok) return;
    }
    RunEnv::SetScriptEnv(&env);
    registered_ = FwLuaRunMgr::Instance().Add(GetTransform(), this);
}

void FwLuaRun::BindLifecycle(engine::LuaEnv& env) {
    luaStart = ScriptChunks::Function(*scriptEnv, "start");
    luaUpdate = ScriptChunks::Function(*scriptEnv, "update");
    // A bare pointer to the function that luaUpdate keeps alive, so the two must be dropped
    // together. Null when "update" is missing or belongs to another environment, which sends
    // OnTick down its unbatched path.
    updateFast_ = LuaCalls::OfEnv(luaUpdate, env).get();
    hasUpdate_ = luaUpdate != nullptr;
    luaOnDestroy = ScriptChunks::Function(*scriptEnv, "ondestroy");
    luaOnEnabled = ScriptChunks::Function(*scriptEnv, "onEnabled");
    luaOnDisabled = ScriptChunks::Function(*scriptEnv, "onDisabled");
    luaOnMessage = ActionEx::FromScript(ScriptChunks::Function(*scriptEnv, "onMessage"));
}

void FwLuaRun::Inject() {
    if (!scriptEnv || !luaEnv) return;
    InjectionPass::Options options;
    options.suffixes = keys;
    options.stopAtFwLuaRun = true;
    options.dicKey = "TransDic";
    InjectionPass::Run(*luaEnv, *scriptEnv, *GetNode(), options, injections);
}

void FwLuaRun::OnEnable() {
    if (scriptEnv) FwLuaRunUpdates::Instance().Add(this);
    // The local copy keeps the function alive even if the call drops this component's functions;
    // the other lifecycle calls do the same.
    if (auto fn = luaOnEnabled) ScriptChunks::Call(*fn, *this, "onEnabled");
}

void FwLuaRun::OnDisable() {
    // Leaves the batches before the script hears of it.
    FwLuaRunUpdates::Instance().Remove(this);
    if (auto fn = luaOnDisabled) ScriptChunks::Call(*fn, *this, "onDisabled");
}

// The value is kept here for the unbatched path in OnTick and passed on for the batched one.
void FwLuaRun::SetLuaUpdateTime(float seconds) {
    LuaUpdateTime_ = seconds;
    FwLuaRunUpdates::Instance().SetInterval(this, seconds);
}

void FwLuaRun::OnStart() {
    FwLuaRunUpdates::Instance().Started(this);
    if (auto fn = luaStart) {
        AddFitScreen();
        ScriptChunks::Call(*fn, *this, "start");
    }
}

void FwLuaRun::OnTick() {
    const engine::TimeState& time = engine::Time::State();
    // Called by an earlier tick's batch, with nothing else to do: the common case, kept cheap.
    if (!hasInputListener_ && !tasksHot_ && gcCheckedFrame == time.frameCount &&
        FwLuaRunUpdates::Covered(updateSlot_, time.frameCount))
        return;
    static long long pointerFrame = -1;
    static engine::Vector3 pointer;
    static bool held = false;
    if (pointerFrame != time.frameCount) {  // one read per frame serves every FwLuaRun
        pointerFrame = time.frameCount;
        held = ReadPrimaryPointer(pointer);
    }
    // One look at the real clock per frame serves every FwLuaRun: the first tick of the frame
    // steps the collector when its interval is over.
    bool collectorStep = false;
    if (time.frameCount != gcCheckedFrame) {
        // Marked at once, so the other components' ticks in this frame skip the clock.
        gcCheckedFrame = time.frameCount;
        collectorStep = luaEnv && engine::Time::realtimeSinceStartup() - lastGCTime > GCInterval;
    }
    if (updateFast_ && updateSlot_ >= 0) {
        engine::Ref<FwLuaRun> self(this);
        FwLuaRunUpdates::Instance().Tick(this, held, collectorStep);
        if (!self) return;
    } else if (hasUpdate_ && !updateFast_ && time.time - luaUpdateTime > LuaUpdateTime_) {
        // Not a member of the batches (its "update" is not a function of the shared environment).
        luaUpdateTime = time.time;
        // The stamp above is the current time, so late calls are not made up for: with an interval
        // of 0.5, a call at 10.52 allows the next one only after 11.02.
        engine::Ref<FwLuaRun> self(this);
        CallUpdate();
        if (!self) return;
    }
    if (hasInputListener_ && held) {
        engine::Ref<FwLuaRun> self(this);
        // Called on a copy, because the listener may replace or clear itself through
        // SetInputListener.
        ActionEx listener = inputListener;
        try {
            listener(engine::Value(pointer));
        } catch (const engine::LuaError& e) {
            ScriptChunks::Report(e, *this, "inputListener");
        }
        if (!self) return;
    }
    if (collectorStep && luaEnv) {
        luaEnv->Tick();
        // Read again after the step, so the time the step took does not count towards the next
        // interval.
        lastGCTime = engine::Time::realtimeSinceStartup();
    }
    // Comes last because a task may destroy this component, and nothing after it touches a member.
    if (tasksHot_ && !tasksHot_->empty()) RunTasks();
}

// Looks ahead without advancing any timer, using the same test as RunTasks: at timer 0.49 and dt
// 0.02, a 0.5 s task is due. The task list must exist, and dt should be the unscaled frame time
// that RunTasks adds.
bool FwLuaRun::HasDueTask(float dt) const {
    for (const auto& task : *tasksHot_) {
        if (!task || (paused && !task->ignorePause)) continue;
        if (task->timer + dt >= task->deltaTime) return true;
    }
    return false;
}

void FwLuaRun::SetPause(bool pause) {
    // Paused time is not added to tasks without ignorePause: one that is 0.3 s into a 1 s wait
    // still needs 0.7 s after resuming.
    paused = pause;
    FwLuaRunUpdates::Instance().Interrupt();
}

void FwLuaRun::SetInputListener(ActionEx act) {
    inputListener = std::move(act);
    // Mirrors whether a listener is set, so each tick tests a plain flag.
    hasInputListener_ = static_cast<bool>(inputListener);
    FwLuaRunUpdates::Instance().NoteWork(this);
    if (hasInputListener_) FwLuaRunUpdates::Instance().Interrupt();
}

void FwLuaRun::CallUpdate() {
    // Errors are logged and end here, so a failing "update" is simply called again when next due.
    try {
        if (updateFast_) {
            LuaCalls::CallNoArgs(*luaEnv, *updateFast_);  // does not touch the function once called
        } else {
            auto fn = luaUpdate;  // the call may drop this component's functions
            fn->Call({});
        }
    } catch (const engine::LuaError& e) {
        ScriptChunks::Report(e, *this, "update");
    } catch (const std::exception& e) {
        engine::Log::Error(ScriptChunks::Describe(*this) + " update: " + e.what());
    }
}

void FwLuaRun::RunTasks() {
    engine::Ref<FwLuaRun> self(this);
    // Tasks run on unscaled time, so slowing or stopping the game clock does not delay them.
    const float dt = engine::Time::unscaledDeltaTime();
    // Walked from the end, so erasing the finished task at i leaves the lower indexes unchanged.
    for (size_t i = timerTask->size(); i-- > 0;) {
        if (!timerTask || i >= timerTask->size()) continue;  // the list shrank during the walk
        // Shared ownership keeps the task alive when its own callback removes it from the list.
        std::shared_ptr<FwTask> task = (*timerTask)[i];
        if (!task || (paused && !task->ignorePause)) continue;
        task->timer += dt;
        if (task->timer < task->deltaTime) continue;
        try {
            task->DoAct();
        } catch (const engine::LuaError& e) {
            ScriptChunks::Report(e, *this, "task");
        } catch (const std::exception& e) {
            engine::Log::Error(ScriptChunks::Describe(*this) + " task: " + e.what());
        }
        if (!self) return;
        // The count is read after the call, and a failed call gets here too. RemoveTask does
        // nothing if the callback has already removed the task.
        if (task->times == 0) RemoveTask(task.get());
    }
}

std::shared_ptr<FwTask> FwLuaRun::AddTask(ActionEx act, float dtime, int times, engine::Value parm, bool ingorePause) {
    // A NaN interval would make the "timer < deltaTime" test in RunTasks false each time, so the
    // task would fire on every tick.
    if (std::isnan(dtime)) {
        engine::Log::Error(ScriptChunks::Describe(*this) + " AddTask: the interval must be a number of seconds");
        return nullptr;
    }
    if (!timerTask) {
        timerTask = std::make_unique<std::vector<std::shared_ptr<FwTask>>>();
        // A bare view of the list for the checks in OnTick and HasDueTask; it stays valid until
        // DropScript releases the list.
        tasksHot_ = timerTask.get();
        FwLuaRunUpdates::Instance().NoteWork(this);
    }
    FwLuaRunUpdates::Instance().Interrupt();  // a batch running now must not pass this task by
    auto task = std::make_shared<FwTask>();
    task->CallBack = std::move(act);
    task->deltaTime = dtime;
    task->times = times;
    task->parm = std::move(parm);
    task->ignorePause = ingorePause;
    timerTask->push_back(task);
    return task;
}

// A task with a count of 1; the returned task can be handed to RemoveTask to cancel the call.
std::shared_ptr<FwTask> FwLuaRun::DelayCall(float dtime, ActionEx act, bool ingorePause) {
    return AddTask(std::move(act), dtime, 1, engine::Value(), ingorePause);
}

void FwLuaRun::RemoveTask(FwTask* task) {
    if (!timerTask || !task) return;
    auto it = std::find_if(timerTask->begin(), timerTask->end(), [&](const auto& t) { return t.get() == task; });
    if (it != timerTask->end()) timerTask->erase(it);
}

void FwLuaRun::RemoveAllTask() {
    // Cleared but not released: RunTasks may be walking this list, and its bounds check then skips
    // the indexes that are gone.
    if (timerTask) timerTask->clear();
}

void FwLuaRun::OnMessage(engine::Value obj) {
    if (!luaOnMessage) return;
    ActionEx fn = luaOnMessage;
    try {
        fn(std::move(obj));
    } catch (const engine::LuaError& e) {
        ScriptChunks::Report(e, *this, "onMessage");
    }
}

void FwLuaRun::OnAnimEvt(std::string key) { SendAnimEvtToEventBus(key); }

void FwLuaRun::OnTest(std::string val) { engine::Log::Info(">>>>> OnTest: " + val); }

void FwLuaRun::AddFitScreen() {}

void FwLuaRun::OnDestroy() {
    // The component leaves the batches and the manager before "ondestroy" runs, while its table
    // and functions are still usable; only then are they dropped.
    FwLuaRunUpdates::Instance().Remove(this);
    engine::Transform* transform = GetTransform();
    if (registered_ && FwLuaRunMgr::Instance().Find(transform) == this) FwLuaRunMgr::Instance().Remove(transform);
    registered_ = false;
    if (auto fn = luaOnDestroy) ScriptChunks::Call(*fn, *this, "ondestroy");
    DropScript();
}

// Later callbacks find no function and do nothing. The bare pointers updateFast_ and tasksHot_ are
// nulled along with their owners, so no tick can follow them to freed objects.
void FwLuaRun::DropScript() {
    luaStart.reset();
    luaUpdate.reset();
    updateFast_ = nullptr;
    hasUpdate_ = false;
    luaOnDestroy.reset();
    luaOnEnabled.reset();
    luaOnDisabled.reset();
    luaOnMessage = nullptr;
    inputListener = nullptr;
    hasInputListener_ = false;
    DropTimelineCallbacks();
    scriptEnv.reset();
    injections.clear();
    timerTask.reset();
    tasksHot_ = nullptr;
}

// The names scripts use. Optional gives the number of trailing arguments that may be left out:
// AddTask needs its callback, interval and count, but not parm or the pause flag.
void FwLuaRun::Reflect(engine::TypeBuilder<FwLuaRun>& t) {
    t.Base<engine::Component>()
        .Field("luaScripts", &FwLuaRun::luaScripts)
        .Property("LuaUpdateTime", &FwLuaRun::GetLuaUpdateTime, &FwLuaRun::SetLuaUpdateTime, true)
        .Method("GetTable", &FwLuaRun::GetTable)
        .Method("OnMessage", &FwLuaRun::OnMessage, engine::Optional{1})
        .Method("OnAnimEvt", &FwLuaRun::OnAnimEvt)
        .Method("OnTest", &FwLuaRun::OnTest)
        .Method("AddFitScreen", &FwLuaRun::AddFitScreen)
        .Method("SetPause", &FwLuaRun::SetPause)
        .Method("SetInputListener", &FwLuaRun::SetInputListener, engine::Optional{1})
        .Method("AddTask", &FwLuaRun::AddTask, engine::Optional{2})
        .Method("DelayCall", &FwLuaRun::DelayCall, engine::Optional{1})
        .Method("RemoveTask", &FwLuaRun::RemoveTask)
        .Method("RemoveAllTask", &FwLuaRun::RemoveAllTask);
    ReflectTimeline(t);
}

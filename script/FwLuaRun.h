#pragma once
// The script component of scenes and objects. At creation it builds a script table for its
// node (globals read through the metatable), binds the child nodes whose names end in "_FGO"
// (not descending into nested FwLuaRun nodes), runs `luaScripts` in order in that table and
// calls "awake". Then: "onEnabled"/"onDisabled" as it is enabled and disabled, "start" before
// its first frame tick, "update" at most every `LuaUpdateTime` seconds of game time,
// "onMessage" on OnMessage, "ondestroy" at destruction (after leaving FwLuaRunMgr).
// It also keeps a task list (delayed and repeating calls on real time, with a pause switch).
#include <memory>
#include <string>
#include <vector>

#include "boot/ActionEx.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Component.h"
#include "script/FwTask.h"
#include "script/Injection.h"

namespace engine {
class LuaEnv;
class TimelinePlayer;
class Transform;
class LuaFunction;
class LuaTable;
class ScriptFunction;
class ScriptTable;
template <class T>
class TypeBuilder;
}  // namespace engine

class FwLuaRun : public engine::Component {
    SPROUT_OBJECT(FwLuaRun, engine::Component)
    // What every frame tick reads, together on the first cache lines after the base.
    engine::LuaFunction* updateFast_ = nullptr;  // luaUpdate itself, when it is a function of luaEnv
    double luaUpdateTime = 0;                    // game time of the last "update" call
    std::vector<std::shared_ptr<FwTask>>* tasksHot_ = nullptr;  // timerTask.get()
    int updateSlot_ = -1;  // member slot in FwLuaRunUpdates, -1 when not a member
    float LuaUpdateTime_ = 0.1f;
    bool hasUpdate_ = false;
    bool hasInputListener_ = false;
    bool paused = false;

public:
    FwLuaRun();
    ~FwLuaRun() override;

    // Scene fields.
    std::vector<engine::Ref<engine::TextAsset>> luaScripts;
    // Minimum seconds of game time between two "update" calls (scene field "LuaUpdateTime").
    float GetLuaUpdateTime() const { return LuaUpdateTime_; }
    void SetLuaUpdateTime(float seconds);

    static constexpr float GCInterval = 1.0f;
    static inline const std::string_view keys[] = {"_FGO"};

    // The script table (nullptr before creation and after destruction).
    std::shared_ptr<engine::ScriptTable> GetTable() const;
    engine::LuaTable* ScriptEnv() const { return scriptEnv.get(); }

    void OnMessage(engine::Value obj);
    // Animation clips of the node call it by name; sends "EvtAnimEvt" on the event bus.
    void OnAnimEvt(std::string key);
    void OnTest(std::string val);
    // Screen fitting of a direct child "SCamera_FGO"; arrives with screen fitting.
    void AddFitScreen();
    void SetPause(bool pause);
    bool IsPaused() const { return paused; }
    // Called on every frame tick while the primary pointer is held, with its position in
    // screen pixels (a Vector3, z 0). None removes it.
    void SetInputListener(ActionEx act);

    // Appends a task and returns it. An interval of 0 or less runs it every frame; one that is not
    // a number is refused with an error line (nullptr).
    std::shared_ptr<FwTask> AddTask(ActionEx act, float dtime, int times, engine::Value parm, bool ingorePause);
    // One call of act (with no argument) after dtime seconds.
    std::shared_ptr<FwTask> DelayCall(float dtime, ActionEx act, bool ingorePause);
    void RemoveTask(FwTask* task);
    void RemoveAllTask();
    size_t TaskCount() const { return timerTask ? timerTask->size() : 0; }

    // Reruns the injection pass over the whole subtree (re-injection from scripts).
    void Inject();

    // Live reload, after the text of `luaScripts` changed. When the table defines "onReload",
    // the scripts run again in the same table (its state stays) and onReload() is called.
    // Otherwise "ondestroy" runs, the table is built anew and "awake", "onEnabled" and "start"
    // run again. False when a script failed (the error is written as at creation).
    bool Reload();
    // Whether one of `luaScripts` is this asset.
    bool UsesScript(const engine::TextAsset* asset) const;
    // Timelines (FwLuaRunTimeline.cpp). `tran` is a node with a TimelinePlayer; nothing when it
    // is missing or has none. `anims` are skeletal animations (components implementing
    // engine::SkeletalControlTarget, or nodes carrying one); a missing list counts as empty.
    // Plays the player and calls cb(tran) once, at its next stop; a second call before that
    // stop replaces the pending callback (none clears it).
    void PlayTimeLine(engine::Transform* tran, ActionEx cb);
    void PlayTimeLine(engine::Transform* tran);
    // Plays it and sets the time scale of each skeletal animation of `anims` to 1.
    void PlayTimeLine(engine::Transform* tran, const std::vector<engine::Value>& anims);
    void PauseTimeLine(engine::Transform* tran);
    // Pauses it and sets the time scale of each skeletal animation of `anims` to 0.
    void PauseTimeLine(engine::Transform* tran, const std::vector<engine::Value>& anims);
    // cb(player) on every stop of the node's player, until this component is destroyed.
    void RegStopCallBack(engine::Transform* tran, ActionEx cb);
    // The completion step: calls and removes the pending callback of `dct` with `tran`.
    void PlayTimeLineCallBack(engine::TimelinePlayer* dct, engine::Transform* tran);
    size_t PendingTimelineCallbacks() const { return DicCB ? DicCB->size() : 0; }

    static void Reflect(engine::TypeBuilder<FwLuaRun>& t);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnTick() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class FwLuaRunUpdates;
    // True when this frame's tick does nothing after "update": no pointer listener called, no
    // task due (with `dt` of real time this frame).
    bool QuietTick(bool pointerHeld, float dt) const {
        if (hasInputListener_ && pointerHeld) return false;
        return !tasksHot_ || !HasDueTask(dt);
    }
    bool HasDueTask(float dt) const;
    bool MayWork() const { return hasInputListener_ || tasksHot_ || (hasUpdate_ && !updateFast_); }
    void CallUpdate();
    void RunTasks();
    void DropScript();
    // Reads the lifecycle functions out of the script table.
    void BindLifecycle(engine::LuaEnv& env);
    void DropTimelineCallbacks();
    void ListenForStop(engine::TimelinePlayer* player, engine::Transform* tran, ActionEx permanent);

    std::vector<std::unique_ptr<Injection>> injections;
    std::unique_ptr<std::vector<std::shared_ptr<FwTask>>> timerTask;

    static inline engine::LuaEnv* luaEnv = nullptr;  // the shared environment, stored at creation
    static inline double lastGCTime = 0;
    static inline long long gcCheckedFrame = -1;

    std::shared_ptr<engine::ScriptFunction> luaStart, luaUpdate, luaOnDestroy, luaOnEnabled, luaOnDisabled;
    ActionEx luaOnMessage;
    std::shared_ptr<engine::LuaTable> scriptEnv;
    ActionEx inputListener;
    // Pending completion callbacks by player; created on first use.
    std::unique_ptr<std::vector<std::pair<engine::Ref<engine::TimelinePlayer>, ActionEx>>> DicCB;
    // Stop listeners this component put on players; removed when it is destroyed.
    struct TimelineListener {
        engine::Ref<engine::TimelinePlayer> player;
        int id = 0;
        bool completion = false;  // calls PlayTimeLineCallBack (one per player)
    };
    std::vector<TimelineListener> timelineListeners_;
    bool registered_ = false;
};

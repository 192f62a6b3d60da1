#pragma once
// The "update" calls of the FwLuaRun components, batched into as few Lua crossings as the
// order of their frame ticks allows.
//
// Every FwLuaRun with a script table is a member while it is enabled; members follow the order
// of enabling, which is the order the world ticks them in. Each component's frame tick keeps
// its own order (update, pointer listener, collector step, tasks). So a member's "update" may
// only run early, together with an earlier one's, when no script component's work comes
// between them: every member before it in the run calls no pointer listener, runs no task and
// steps no collector this frame (and has no "update" of its own outside the batches). When a member's tick finds its
// "update" due and not yet called, it calls it and the "update" of every due member of such a
// run after it from one Lua loop; their ticks then skip the call. The throttle state is kept
// here in one array. When every started member is due and all of them form one run (the
// common case of components made together) the loop runs over the members' functions as they
// stand; otherwise over a list of the due ones.
//
// When an "update" of a batch changes what the batch assumed (adds a task, sets a pointer
// listener, pauses a component, changes a throttle), the members after it are left to their
// own ticks (Interrupt). A member that is disabled or destroyed during the batch is not called
// after that; one that joins during it waits for the next frame. An error in one "update" is
// written as an error line naming its component and the batch goes on with the next one.
// Main thread only.
#include <memory>
#include <vector>

#include <lua.hpp>

namespace engine {
class LuaEnv;
class LuaFunction;
class LuaTable;
}  // namespace engine

class FwLuaRun;

class FwLuaRunUpdates {
public:
    static FwLuaRunUpdates& Instance();

    // At enable (batched only when the component's "update" is a Lua function of the shared
    // environment).
    void Add(FwLuaRun* run);
    // At disable and destruction; the component keeps the time of its last call.
    void Remove(FwLuaRun* run);
    // After the component's first run: from now on its "update" is called.
    void Started(FwLuaRun* run);
    void SetInterval(FwLuaRun* run, float seconds);
    // The component got or lost a pointer listener or a task list.
    void NoteWork(FwLuaRun* run);

    // The member's frame tick: calls its "update" (with those that may join it) when due.
    // `pointerHeld`: whether pointer listeners are called this frame; `collectorStep`: whether
    // this tick steps the collector after its listener.
    void Tick(FwLuaRun* run, bool pointerHeld, bool collectorStep);
    // The running batch's assumptions no longer hold: members after the one running are called
    // from their own ticks.
    void Interrupt();
    size_t MemberCount() const { return members_.size() - holes_; }
    // True when a batch of `frame` already made the "update" call of the member in `slot`, if
    // it was due (the slots from the batch's first to its last member).
    static bool Covered(int slot, long long frame) { return frame == rangeFrame_ && slot >= rangeFirst_ && slot <= rangeLast_; }

private:
    struct Member {
        FwLuaRun* run = nullptr;  // nullptr: left
        double last = 0;          // game time of the last call
        double before = 0;        // `last` before the running batch took it
        long long calledFrame = -1;
        float interval = 0;       // LuaUpdateTime
        bool started = false;
        bool hasUpdate = false;   // its "update" is a function of the shared environment
        bool mayWork = false;     // it has a pointer listener, a task list or an update of its own
        int batchPos = 0;         // position in the running batch's list of due functions, 0: none
    };

    FwLuaRunUpdates() = default;
    bool EnsureTables(engine::LuaEnv& env);
    void Compact();
    // fns[slot + 1] = the member's function (or false before its first run, nil once it left).
    void WriteFunction(int slot, FwLuaRun* run, bool started);
    // Calls loop(t, limit, from) until it gets through, reporting each failing update.
    void CallLoop(int tableIndex, bool overMembers);
    void RunBatch();
    size_t SlotAt(lua_Integer position) const;

    std::vector<Member> members_;  // by slot
    size_t holes_ = 0;
    size_t startedCount_ = 0;
    std::vector<int> dueSlots_;    // the running batch's members, by batch position - 1
    lua_Integer batchLimit_ = 0;   // the last position the running batch calls
    bool overMembers_ = false;     // the running batch loops over fns_ (positions are slots + 1)
    int lastBatchSize_ = 0;
    bool running_ = false;
    static inline long long rangeFrame_ = -1;
    static inline int rangeFirst_ = 0, rangeLast_ = -1;
    // Lua side: fns by slot + 1, batch (the due functions of a pass), the loop over either, a
    // getter of the position it called last, and the cut of the running loop.
    std::shared_ptr<engine::LuaTable> fns_, batch_;
    std::shared_ptr<engine::LuaFunction> loop_, position_, truncate_;
};

#pragma once
// The "update" calls of all FwLuaRun components, made from one Lua loop per frame.
//
// A component whose "update" is a Lua function of the shared environment is a member while it
// is enabled. The first FwLuaRun frame tick of a frame runs the pass: in the order the members
// joined, every started member whose throttle has run out (more than LuaUpdateTime seconds of
// game time since its last call) is called. Crossing from C++ into Lua is paid once per frame
// instead of once per component, and the throttle state is kept here in one array, so the pass
// touches no component. When every started member is due (components made together share
// their throttle phase) the loop runs over the members' functions as they stand; otherwise
// over a list of the due ones. Each component's own frame tick then does the rest of its work
// (pointer listener, collector step, tasks).
//
// A member that is disabled or destroyed during the pass is not called after that; one that
// joins during the pass waits for the next frame. An error in one "update" is written as an
// error line naming its component and the pass goes on with the next one. Main thread only.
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

    // At enable (when the component's "update" is a Lua function of the shared environment).
    void Add(FwLuaRun* run);
    // At disable and destruction; the component keeps the time of its last call.
    void Remove(FwLuaRun* run);
    // After the component's first run: from now on its "update" is called.
    void Started(FwLuaRun* run);
    void SetInterval(FwLuaRun* run, float seconds);

    // True until the pass has run in `frame`.
    static bool DueInFrame(long long frame) { return ranFrame_ != frame; }
    // Runs the pass for the current frame.
    void Run();
    size_t MemberCount() const { return members_.size() - holes_; }

private:
    struct Member {
        FwLuaRun* run = nullptr;  // nullptr: left
        double last = 0;          // game time of the last call
        float interval = 0;       // LuaUpdateTime
        bool started = false;
        int batchPos = 0;         // position in the running pass's list of due functions, 0: none
    };

    FwLuaRunUpdates() = default;
    bool EnsureTables(engine::LuaEnv& env);
    void Compact();
    // fns[slot + 1] = the member's function (or false before its first run, nil once it left).
    void WriteFunction(int slot, FwLuaRun* run, bool started);
    // Calls loop(t, n, from) until it gets through, reporting each failing update.
    void CallLoop(int tableIndex, lua_Integer n, bool overMembers);

    std::vector<Member> members_;  // by slot
    size_t holes_ = 0;
    std::vector<int> dueSlots_;    // the running pass's due members, by batch position - 1
    int lastBatchSize_ = 0;
    bool running_ = false;
    static inline long long ranFrame_ = -1;
    // Lua side: fns by slot + 1, batch (the due functions of a pass), the loop over either,
    // and a getter of the position it called last.
    std::shared_ptr<engine::LuaTable> fns_, batch_;
    std::shared_ptr<engine::LuaFunction> loop_, position_;
};

/*
 * Calls the Lua update functions of many components through one protected call into a Lua loop,
 * rather than one such call each. A component has a slot in members_, mirrored at slot + 1 in the
 * Lua table fns_, and the two must change together. The first due component to tick gathers the
 * due ones behind it that may join and runs them as a batch. Their own ticks later in that frame
 * find calledFrame set and return.
 */
#include "script/FwLuaRunUpdates.h"

#include <exception>
#include <string>

#include "boot/RunEnv.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/lua/LuaEnv.h"
#include "engine/lua/LuaProtected.h"
#include "engine/lua/LuaStackGuard.h"
#include "script/FwLuaRun.h"
#include "script/ScriptChunks.h"

namespace {

// The three functions share position and limit. A Lua for loop fixes its end when it starts, so a
// cut works through the limit test: if function 3 of 5 calls truncate, limit becomes 3 and the
// loop returns at 4. position is set before f() so that after an error it names the function that
// failed.
constexpr const char* kLoop = R"(
local position, limit = 0, 0
local function loop(t, n, from)
    limit = n
    for i = from, n do
        if i > limit then return end
        local f = t[i]
        if f then
            position = i
            f()
        end
    end
end
local function truncate()
    limit = position
    return position
end
return loop, function() return position end, truncate
)";

}  // namespace

FwLuaRunUpdates& FwLuaRunUpdates::Instance() {
    static FwLuaRunUpdates* instance = new FwLuaRunUpdates();  // process lifetime
    return *instance;
}

bool FwLuaRunUpdates::EnsureTables(engine::LuaEnv& env) {
    if (fns_ && fns_->IsAlive() && loop_) return true;
    // A new environment (tests start one per case): members of the old one are forgotten.
    for (Member& m : members_)
        if (m.run) m.run->updateSlot_ = -1;
    members_.clear();
    holes_ = 0;
    startedCount_ = 0;
    rangeFrame_ = -1;
    lastBatchSize_ = 0;
    loop_.reset();
    position_.reset();
    truncate_.reset();
    fns_ = env.NewTable();
    batch_ = env.NewTable();
    lua_State* L = env.State();
    engine::LuaStackGuard guard(L);
    if (luaL_loadbufferx(L, kLoop, std::char_traits<char>::length(kLoop), "=FwLuaRunUpdates", "t") != LUA_OK ||
        lua_pcall(L, 0, 3, 0) != LUA_OK) {
        engine::Log::Error(std::string("FwLuaRunUpdates: ") + lua_tostring(L, -1));
        lua_pop(L, 1);
        return false;
    }
    loop_ = engine::LuaFunction::FromStack(L, -3);
    position_ = engine::LuaFunction::FromStack(L, -2);
    truncate_ = engine::LuaFunction::FromStack(L, -1);
    lua_pop(L, 3);
    return true;
}

// Writes nil for a null run and false for a member that has not started or has no direct function;
// the Lua loop skips both.
void FwLuaRunUpdates::WriteFunction(int slot, FwLuaRun* run, bool started) {
    lua_State* L = RunEnv::GetLuaEnv().State();
    engine::LuaStackGuard guard(L);
    if (!lua_checkstack(L, 2)) return;
    fns_->Push(L);
    if (!run) lua_pushnil(L);
    else if (started && run->updateFast_) run->updateFast_->Push(L);
    else lua_pushboolean(L, 0);
    lua_rawseti(L, -2, static_cast<lua_Integer>(slot) + 1);
    lua_pop(L, 1);
}

void FwLuaRunUpdates::Add(FwLuaRun* run) {
    if (!run || run->updateSlot_ >= 0) return;
    if (!EnsureTables(RunEnv::GetLuaEnv())) return;
    // New slots go at the end and holes are not refilled, so slot order stays the order of adding,
    // which Tick relies on.
    run->updateSlot_ = static_cast<int>(members_.size());
    Member m;
    m.run = run;
    // Remove stored the last call time in the component, so its interval carries on across a
    // disable and enable.
    m.last = m.before = run->luaUpdateTime;
    m.interval = run->LuaUpdateTime_;
    m.started = run->HasStarted();
    m.hasUpdate = run->updateFast_ != nullptr;
    m.mayWork = run->MayWork();
    members_.push_back(m);
    if (m.started && m.hasUpdate) ++startedCount_;
    WriteFunction(run->updateSlot_, run, run->HasStarted());
}

void FwLuaRunUpdates::Started(FwLuaRun* run) {
    if (!run || run->updateSlot_ < 0) return;
    Member& m = members_[static_cast<size_t>(run->updateSlot_)];
    // startedCount_ counts started members that have a function, once each; RunBatch compares it
    // with the length of the due list.
    if (!m.started && m.hasUpdate) ++startedCount_;
    m.started = true;
    WriteFunction(run->updateSlot_, run, true);
}

void FwLuaRunUpdates::NoteWork(FwLuaRun* run) {
    if (run && run->updateSlot_ >= 0) members_[static_cast<size_t>(run->updateSlot_)].mayWork = run->MayWork();
}

void FwLuaRunUpdates::SetInterval(FwLuaRun* run, float seconds) {
    if (run && run->updateSlot_ >= 0) members_[static_cast<size_t>(run->updateSlot_)].interval = seconds;
    // A running batch was chosen by the old intervals, so members not yet called go back to be
    // judged at their own ticks.
    Interrupt();
}

void FwLuaRunUpdates::Remove(FwLuaRun* run) {
    if (!run || run->updateSlot_ < 0) return;
    const size_t slot = static_cast<size_t>(run->updateSlot_);
    run->updateSlot_ = -1;
    if (slot >= members_.size() || members_[slot].run != run) return;
    Member& m = members_[slot];
    run->luaUpdateTime = m.last;  // kept for when it is enabled again
    const int batchPos = m.batchPos;
    if (m.started && m.hasUpdate) --startedCount_;
    m = Member{};
    ++holes_;
    if (!fns_ || !fns_->IsAlive()) return;
    WriteFunction(static_cast<int>(slot), nullptr, false);
    // Only a copied list needs this. When the loop runs over fns_ itself, batchPos is 0 and the
    // nil just written already skips the slot.
    if (running_ && batchPos > 0) {
        // Not called after this in the running pass.
        lua_State* L = RunEnv::GetLuaEnv().State();
        engine::LuaStackGuard guard(L);
        if (lua_checkstack(L, 2)) {
            batch_->Push(L);
            lua_pushboolean(L, 0);
            lua_rawseti(L, -2, batchPos);
            lua_pop(L, 1);
        }
    }
    // Slots must not move during a batch, whose positions refer to them. Otherwise compaction
    // waits until more than 32 holes make up over half of the slots: 33 holes in 65 slots compact,
    // 33 in 66 do not.
    if (!running_ && holes_ > 32 && holes_ * 2 > members_.size()) Compact();
}

void FwLuaRunUpdates::Compact() {
    rangeFrame_ = -1;  // slots move
    lua_State* L = RunEnv::GetLuaEnv().State();
    engine::LuaStackGuard guard(L);
    if (!lua_checkstack(L, 2)) return;
    fns_->Push(L);
    size_t w = 0;
    // Members slide down in order and their functions with them: with slots 0, 2 and 3 in use, 2
    // moves to 1 and 3 to 2, and the next loop clears the Lua entry of slot 3.
    for (size_t r = 0; r < members_.size(); ++r) {
        if (!members_[r].run) continue;
        if (w != r) {
            lua_rawgeti(L, -1, static_cast<lua_Integer>(r) + 1);
            lua_rawseti(L, -2, static_cast<lua_Integer>(w) + 1);
            members_[w] = members_[r];
            members_[w].run->updateSlot_ = static_cast<int>(w);
        }
        ++w;
    }
    for (size_t r = w; r < members_.size(); ++r) {
        lua_pushnil(L);
        lua_rawseti(L, -2, static_cast<lua_Integer>(r) + 1);
    }
    lua_pop(L, 1);
    members_.resize(w);
    holes_ = 0;
}

// Turns a loop position, counted from 1, into a slot. With dueSlots_ {3, 4, 6}, position 3 is slot
// 6; over fns_ it is slot 2. A result of members_.size() or more means no slot, so callers compare
// before indexing.
size_t FwLuaRunUpdates::SlotAt(lua_Integer position) const {
    if (position < 1) return members_.size();
    if (overMembers_) return static_cast<size_t>(position - 1);
    if (static_cast<size_t>(position) > dueSlots_.size()) return members_.size();
    return static_cast<size_t>(dueSlots_[static_cast<size_t>(position - 1)]);
}

void FwLuaRunUpdates::Tick(FwLuaRun* run, bool pointerHeld, bool collectorStep) {
    if (!run || run->updateSlot_ < 0 || running_) return;
    const size_t slot = static_cast<size_t>(run->updateSlot_);
    Member& m = members_[slot];
    const engine::TimeState& time = engine::Time::State();
    const long long frame = time.frameCount;
    const double now = time.time;
    // The gap must exceed the interval: with 0.1 and a last call at 2.0, a tick at 2.05 is skipped
    // and one at 2.12 runs. The last call then becomes 2.12, so missed intervals are not made up.
    if (!m.hasUpdate || m.calledFrame == frame || !m.started || !(now - m.last > m.interval)) return;
    if (!loop_ || !fns_->IsAlive()) return;
    // This member, then every due member of the run that may join it.
    const float dt = engine::Time::unscaledDeltaTime();
    dueSlots_.clear();
    dueSlots_.push_back(static_cast<int>(slot));
    auto take = [&](Member& d) {
        // The old time is kept so that Interrupt can undo the choice; from here on the member
        // counts as called this frame.
        d.before = d.last;
        d.last = now;
        d.calledFrame = frame;
    };
    take(m);
    // Later updates may run early only when no other work belongs between them. From slot 3, with
    // 4 due, 5 not due, 6 due with a task also due, and 7 due, the batch is 3, 4 and 6. The walk
    // ends at 6, and 7 waits for its own tick, after that task.
    if (!collectorStep && run->QuietTick(pointerHeld, dt)) {
        // Members tick in slot order (both follow the order of enabling); left slots tick not.
        for (size_t s = slot + 1; s < members_.size(); ++s) {
            Member& n = members_[s];
            if (!n.run) continue;
            if (!n.started) break;
            if (!n.hasUpdate) {
                if (n.mayWork && (n.run->hasUpdate_ || !n.run->QuietTick(pointerHeld, dt))) break;  // work of its own
                continue;
            }
            if (n.calledFrame != frame && now - n.last > n.interval) {
                dueSlots_.push_back(static_cast<int>(s));
                take(n);
            }
            if (n.mayWork && !n.run->QuietTick(pointerHeld, dt)) break;  // its listener or tasks come next
        }
    }
    rangeFrame_ = frame;
    rangeFirst_ = static_cast<int>(slot);
    rangeLast_ = dueSlots_.back();
    RunBatch();
}

void FwLuaRunUpdates::RunBatch() {
    lua_State* L = RunEnv::GetLuaEnv().State();
    if (!lua_checkstack(L, 8)) return;
    const int top = lua_gettop(L);
    running_ = true;
    // Every started member is due, in slot order: the loop runs over the functions by slot
    // (members not started yet read false, slots left read nil).
    overMembers_ = dueSlots_.size() == startedCount_ && dueSlots_.size() > 1;
    if (overMembers_) {
        batchLimit_ = static_cast<lua_Integer>(members_.size());
        fns_->Push(L);
        CallLoop(top + 1, true);
    } else {
        batch_->Push(L);
        fns_->Push(L);
        const int n = static_cast<int>(dueSlots_.size());
        for (int k = 0; k < n; ++k) {
            const int slot = dueSlots_[static_cast<size_t>(k)];
            lua_rawgeti(L, top + 2, slot + 1);
            lua_rawseti(L, top + 1, k + 1);
            members_[static_cast<size_t>(slot)].batchPos = k + 1;
        }
        for (int k = n + 1; k <= lastBatchSize_; ++k) {  // drop what a longer list held
            lua_pushnil(L);
            lua_rawseti(L, top + 1, k);
        }
        lastBatchSize_ = n;
        lua_settop(L, top + 1);
        batchLimit_ = n;
        CallLoop(top + 1, false);
        for (int slot : dueSlots_)
            if (static_cast<size_t>(slot) < members_.size()) members_[static_cast<size_t>(slot)].batchPos = 0;
    }
    lua_settop(L, top);
    running_ = false;
}

void FwLuaRunUpdates::Interrupt() {
    if (!running_ || !truncate_) return;
    lua_Integer position = 0;
    try {
        // Stops the Lua loop after the function now running and returns its position. With slots
        // 3, 4 and 6 listed and 3 running, position is 1 and the limit 3, so 4 and 6 get their old
        // times back and are due again at their own ticks.
        position = truncate_->Call({}).AsInt(0);
    } catch (const std::exception&) {
        return;
    }
    if (position >= batchLimit_) return;
    // The members after the one running were not called: give them back to their own ticks.
    const lua_Integer limit = batchLimit_;
    batchLimit_ = position;
    const size_t running = SlotAt(position);
    rangeLast_ = running < members_.size() ? static_cast<int>(running) : rangeFirst_;
    for (lua_Integer p = position + 1; p <= limit; ++p) {
        const size_t slot = SlotAt(p);
        if (slot >= members_.size()) continue;
        Member& m = members_[slot];
        if (!m.run || m.calledFrame < 0) continue;
        if (overMembers_ && m.last != engine::Time::State().time) continue;  // not part of this batch
        m.last = m.before;
        m.calledFrame = -1;
    }
}

void FwLuaRunUpdates::CallLoop(int tableIndex, bool overMembers) {
    lua_State* L = RunEnv::GetLuaEnv().State();
    const int top = lua_gettop(L);
    lua_Integer from = 1;
    // An error ends the protected call, and the next pass starts behind the function that failed:
    // with a limit of 5 and a failure at 2, positions 3 to 5 still run. batchLimit_ is read anew
    // each pass because Interrupt may have lowered it.
    while (from <= batchLimit_) {
        int handler = engine::LuaProtected::PushHandler(L);
        loop_->Push(L);
        lua_pushvalue(L, tableIndex);
        lua_pushinteger(L, batchLimit_);
        lua_pushinteger(L, from);
        try {
            engine::LuaProtected::Call(L, 3, 0, handler, "");
            lua_settop(L, top);
            return;
        } catch (const engine::LuaError& e) {
            // The stack is back at `top`. Go on after the update that failed.
            lua_Integer failed = 0;
            try {
                failed = position_->Call({}).AsInt(0);
            } catch (const std::exception&) {
            }
            FwLuaRun* run = nullptr;
            const size_t slot = SlotAt(failed);
            if (slot < members_.size()) run = members_[slot].run;
            (void)overMembers;
            if (run) ScriptChunks::Report(e, *run, "update");
            else engine::Log::Error("FwLuaRun update: [" + e.ChunkName() + "] " + e.Message());
            // A position before `from` means that no function of this pass can be blamed; going on
            // could repeat the same failing call without end.
            if (failed < from) return;
            from = failed + 1;
        }
    }
}

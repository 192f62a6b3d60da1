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

constexpr const char* kLoop = R"(
local position = 0
local function loop(t, n, from)
    for i = from, n do
        local f = t[i]
        if f then
            position = i
            f()
        end
    end
end
return loop, function() return position end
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
    lastBatchSize_ = 0;
    ranFrame_ = -1;  // a new world counts its frames from the start
    loop_.reset();
    position_.reset();
    fns_ = env.NewTable();
    batch_ = env.NewTable();
    lua_State* L = env.State();
    engine::LuaStackGuard guard(L);
    if (luaL_loadbufferx(L, kLoop, std::char_traits<char>::length(kLoop), "=FwLuaRunUpdates", "t") != LUA_OK ||
        lua_pcall(L, 0, 2, 0) != LUA_OK) {
        engine::Log::Error(std::string("FwLuaRunUpdates: ") + lua_tostring(L, -1));
        lua_pop(L, 1);
        return false;
    }
    loop_ = engine::LuaFunction::FromStack(L, -2);
    position_ = engine::LuaFunction::FromStack(L, -1);
    lua_pop(L, 2);
    return true;
}

void FwLuaRunUpdates::WriteFunction(int slot, FwLuaRun* run, bool started) {
    lua_State* L = RunEnv::GetLuaEnv().State();
    engine::LuaStackGuard guard(L);
    if (!lua_checkstack(L, 2)) return;
    fns_->Push(L);
    if (!run) lua_pushnil(L);
    else if (started) run->updateFast_->Push(L);
    else lua_pushboolean(L, 0);
    lua_rawseti(L, -2, static_cast<lua_Integer>(slot) + 1);
    lua_pop(L, 1);
}

void FwLuaRunUpdates::Add(FwLuaRun* run) {
    if (!run || run->updateSlot_ >= 0 || !run->updateFast_) return;
    if (!EnsureTables(RunEnv::GetLuaEnv())) return;
    run->updateSlot_ = static_cast<int>(members_.size());
    members_.push_back(Member{run, run->luaUpdateTime, run->LuaUpdateTime_, run->HasStarted(), 0});
    WriteFunction(run->updateSlot_, run, run->HasStarted());
}

void FwLuaRunUpdates::Started(FwLuaRun* run) {
    if (!run || run->updateSlot_ < 0) return;
    members_[static_cast<size_t>(run->updateSlot_)].started = true;
    WriteFunction(run->updateSlot_, run, true);
}

void FwLuaRunUpdates::SetInterval(FwLuaRun* run, float seconds) {
    if (run && run->updateSlot_ >= 0) members_[static_cast<size_t>(run->updateSlot_)].interval = seconds;
}

void FwLuaRunUpdates::Remove(FwLuaRun* run) {
    if (!run || run->updateSlot_ < 0) return;
    const size_t slot = static_cast<size_t>(run->updateSlot_);
    run->updateSlot_ = -1;
    if (slot >= members_.size() || members_[slot].run != run) return;
    Member& m = members_[slot];
    run->luaUpdateTime = m.last;  // kept for when it is enabled again
    const int batchPos = m.batchPos;
    m = Member{};
    ++holes_;
    if (!fns_ || !fns_->IsAlive()) return;
    WriteFunction(static_cast<int>(slot), nullptr, false);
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
    if (!running_ && holes_ > 32 && holes_ * 2 > members_.size()) Compact();
}

void FwLuaRunUpdates::Compact() {
    lua_State* L = RunEnv::GetLuaEnv().State();
    engine::LuaStackGuard guard(L);
    if (!lua_checkstack(L, 2)) return;
    fns_->Push(L);
    size_t w = 0;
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

void FwLuaRunUpdates::Run() {
    const engine::TimeState& time = engine::Time::State();
    ranFrame_ = time.frameCount;
    if (MemberCount() == 0 || running_ || !loop_ || !fns_->IsAlive()) return;
    lua_State* L = RunEnv::GetLuaEnv().State();
    if (!lua_checkstack(L, 8)) return;
    const double now = time.time;
    // Throttles, on this side alone.
    size_t started = 0;
    dueSlots_.clear();
    for (size_t slot = 0; slot < members_.size(); ++slot) {
        Member& m = members_[slot];
        if (!m.run || !m.started) continue;
        ++started;
        if (now - m.last > m.interval) dueSlots_.push_back(static_cast<int>(slot));
    }
    if (dueSlots_.empty()) return;
    for (int slot : dueSlots_) members_[static_cast<size_t>(slot)].last = now;
    const int top = lua_gettop(L);
    running_ = true;
    if (dueSlots_.size() == started) {
        // Every started member is due: the loop runs over the functions by slot (members not
        // started yet read false, slots left read nil).
        fns_->Push(L);
        CallLoop(top + 1, static_cast<lua_Integer>(members_.size()), true);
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
        CallLoop(top + 1, n, false);
        for (int slot : dueSlots_)
            if (static_cast<size_t>(slot) < members_.size()) members_[static_cast<size_t>(slot)].batchPos = 0;
    }
    lua_settop(L, top);
    running_ = false;
}

void FwLuaRunUpdates::CallLoop(int tableIndex, lua_Integer n, bool overMembers) {
    lua_State* L = RunEnv::GetLuaEnv().State();
    const int top = lua_gettop(L);
    lua_Integer from = 1;
    while (from <= n) {
        int handler = engine::LuaProtected::PushHandler(L);
        loop_->Push(L);
        lua_pushvalue(L, tableIndex);
        lua_pushinteger(L, n);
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
            if (failed >= 1 && failed <= n) {
                size_t slot = overMembers ? static_cast<size_t>(failed - 1)
                                          : static_cast<size_t>(dueSlots_[static_cast<size_t>(failed - 1)]);
                if (slot < members_.size()) run = members_[slot].run;
            }
            if (run) ScriptChunks::Report(e, *run, "update");
            else engine::Log::Error("FwLuaRun update: [" + e.ChunkName() + "] " + e.Message());
            if (failed < from) return;
            from = failed + 1;
        }
    }
}

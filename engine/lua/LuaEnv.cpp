/*
 * Owns a Lua state and its whole life: creation, sandboxing, running chunks, periodic upkeep and
 * closing. The constructor opens the libraries, runs the sandbox script over them, applies the
 * memory and time limits and then installs the bindings. LuaRuntime is the shared state behind it
 * all: the allocator, warning handler and time hook read and update it. Process-wide defaults and
 * the module source sit behind one mutex, while DoString, NewTable and Tick work on the
 * environment's own state.
 */
#include "engine/lua/LuaEnv.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>

#include <lua.hpp>

#include "engine/core/Log.h"
#include "engine/lua/LuaBoundary.h"
#include "engine/lua/LuaClassBinding.h"
#include "engine/lua/LuaMethodBinding.h"
#include "engine/lua/LuaObjectBinding.h"
#include "engine/lua/LuaProtected.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/lua/LuaStack.h"
#include "engine/lua/LuaStackGuard.h"
#include "engine/lua/LuaValueTypes.h"

namespace engine {
namespace {

// Runs when an error is raised outside any protected call. Exceptions from logging are swallowed,
// since they must not unwind through Lua's frames.
int Panic(lua_State* L) {
    const char* message = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "(no message)";
    try {
        Log::Error(std::string("Lua panic: ") + message);
    } catch (...) {
    }
    return 0;  // Lua aborts
}

// Lua warnings (errors in finalizers, among others) go to the engine log.
void Warn(void* ud, const char* message, int toContinue) {
    // A warning may come in pieces: "a" with toContinue set and then "b" without it are logged as
    // one line "ab". The early return keeps the collected text; otherwise it is cleared, even
    // after an exception.
    auto* rt = static_cast<LuaRuntime*>(ud);
    try {
        if (rt->warning.empty() && !toContinue && message[0] == '@') return;  // control message
        rt->warning += message;
        if (toContinue) return;
        Log::Warning("Lua warning: " + rt->warning);
    } catch (...) {
    }
    rt->warning.clear();
}

// Every block of the state goes through here, so the environment knows its size and can hold
// the scripts to their limit (LuaRuntime::ExceedsMemory). Lua answers a refused block with
// an emergency collection and then a memory error.
void* Allocate(void* ud, void* ptr, size_t osize, size_t nsize) {
    auto* rt = static_cast<LuaRuntime*>(ud);
    // For a new block ptr is null and osize carries the kind of object instead of a size, so it
    // must not be counted.
    const size_t old = ptr ? osize : 0;
    if (nsize == 0) {
        std::free(ptr);
        rt->memoryUsed -= old;
        return nullptr;
    }
    // Only growth is held to the limit: Lua relies on shrinking a block not to fail.
    if (nsize > old && rt->ExceedsMemory(nsize - old)) return nullptr;
    void* block = std::realloc(ptr, nsize);
    if (!block) return nullptr;
    // Updated after realloc has succeeded, because on failure the old block is still there. With
    // 1000 bytes in use, growing a block from 100 to 150 gives 1050.
    rt->memoryUsed = rt->memoryUsed - old + nsize;
    return block;
}

// Every few thousand instructions: a call from the host that has run too long is stopped with
// a Lua error where the script is (its chunk and line in the message).
constexpr int kHookInstructions = 4096;

bool CallOverdue(const LuaRuntime& rt) {
    // Without a running protected call callStart means nothing, and a limit of 0 or less switches
    // the check off.
    if (rt.protectedDepth == 0 || rt.callSeconds <= 0) return false;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - rt.callStart).count() >= rt.callSeconds;
}

// overdue(): whether the running call from the host is past its time.
int Overdue(lua_State* L) {
    lua_pushboolean(L, CallOverdue(LuaRuntime::From(L)));
    return 1;
}

void TimeHook(lua_State* L, lua_Debug*) {
    LuaRuntime& rt = LuaRuntime::From(L);
    // While boundDepth is not zero no error is raised. The hook fires again after the next 4096
    // instructions, so an overdue call is stopped once the depth is back to zero.
    if (rt.boundDepth != 0 || !CallOverdue(rt)) return;
    // Level 0 is the interrupted Lua function itself (a hook has no frame of its own).
    luaL_where(L, 0);
    lua_pushfstring(L, "script stopped: the call ran longer than %f seconds", rt.callSeconds);
    // Joins the position from luaL_where and the text into one message; lua_error then leaves the
    // hook and does not return.
    lua_concat(L, 2);
    lua_error(L);
}

bool DebuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // "TracerPid:" is 10 characters long, so parsing starts right after it and strtol skips the
    // blank. A pid of 0 means no tracer. Where the file cannot be opened, the loop does not run
    // and the answer is false.
    while (std::getline(status, line))
        if (line.rfind("TracerPid:", 0) == 0) return std::strtol(line.c_str() + 10, nullptr, 10) != 0;
    return false;
}

// Guards both g_limits and g_moduleSource, which all environments in the process share.
std::mutex g_settingsMutex;
std::optional<LuaEnv::Limits> g_limits;
LuaEnv::ModuleSource g_moduleSource;

// A setting from the environment: a number >= 0, or the default (with a warning when set badly).
double NumberSetting(const char* name, double fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    // The whole text must be a number, so "64MB" is refused. Writing !(v >= 0) instead of v < 0
    // also catches NaN, and values above 1e9 fall back as well.
    if (end == text || *end != '\0' || !(v >= 0) || v > 1e9) {
        Log::Warning(std::string("Lua: the setting ") + name + " is not a number >= 0; using " + std::to_string(fallback));
        return fallback;
    }
    return v;
}

// require's way to the shell's loader: a searcher after the preload table's.
int ShellSearcher(lua_State* L) {
    LuaCallSite site;
    site.member = "require";
    return LuaBoundary::Run(L, site, [L]() -> int {
        size_t len = 0;
        const char* raw = lua_tolstring(L, 1, &len);
        std::string name = raw ? std::string(raw, len) : std::string();
        std::optional<std::string> text;
        {
            std::lock_guard lock(g_settingsMutex);
            // The source runs with the mutex held, so it must not call SetModuleSource,
            // SetDefaultLimits or DefaultLimits, which take the same lock. The text is a copy, so
            // compiling happens after the lock is released.
            if (g_moduleSource && !name.empty()) text = g_moduleSource(name);
        }
        if (!text) {
            // A searcher that returns a string tells require why it found nothing, and require
            // adds that to its error.
            lua_pushfstring(L, "\n\tno module '%s' among the content's scripts", name.c_str());
            return 1;
        }
        // The leading "=" makes Lua show the name as it is in messages. Mode "t" below refuses
        // precompiled chunks.
        std::string chunk = "=" + name;
        if (luaL_loadbufferx(L, text->data(), text->size(), chunk.c_str(), "t") != LUA_OK) {
            std::string why = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "cannot load";
            lua_pop(L, 1);
            throw std::runtime_error("error loading module '" + name + "': " + why);
        }
        // The second result goes with the loader: require passes it on to the module's chunk after
        // the module name.
        lua_pushlstring(L, name.data(), name.size());
        return 2;
    });
}

// The standard libraries' safe form for content: no process, file or native-module access.
constexpr const char* kSandbox = R"(
local shellSearcher, overdue = ...
-- A call stopped for running too long stays stopped: the script's own pcall does not end it.
local rawpcall, rawxpcall, rawresume, error = pcall, xpcall, coroutine.resume, error
local function pass(ok, ...)
    if not ok and overdue() then error((...), 0) end
    return ok, ...
end
pcall = function(...) return pass(rawpcall(...)) end
xpcall = function(...) return pass(rawxpcall(...)) end
coroutine.resume = function(...) return pass(rawresume(...)) end
local rawload, select = load, select
load = function(chunk, chunkname, mode, ...)
    if select('#', ...) > 0 then return rawload(chunk, chunkname, 't', ...) end
    return rawload(chunk, chunkname, 't')
end
dofile, loadfile = nil, nil
string.dump = nil
local sys = os
os = { time = sys.time, clock = sys.clock, date = sys.date, difftime = sys.difftime }
io = nil
debug = { traceback = debug.traceback }
package.searchers = { package.searchers[1], shellSearcher }
package.loadlib, package.searchpath, package.path, package.cpath = nil, nil, nil, nil
package.loaded.io = nil
package.loaded.os = os
package.loaded.debug = debug
)";

// Wrapped as a C function so that Tick can run the step through LuaProtected::Call.
int GcStep(lua_State* L) {
    lua_gc(L, LUA_GCSTEP, 0);
    return 0;
}

// print(...) writes one line to the engine log, its arguments separated by tabs.
int Print(lua_State* L) {
    // The text is built with the Lua API alone (__tostring may raise); no C++ object is alive yet.
    int n = lua_gettop(L);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (int i = 1; i <= n; ++i) {
        if (i > 1) luaL_addchar(&b, '\t');
        // Pushes the text form of the argument, using __tostring if present, and luaL_addvalue
        // pops it again.
        luaL_tolstring(L, i, nullptr);
        luaL_addvalue(&b);
    }
    luaL_pushresult(&b);
    LuaCallSite site;
    site.member = "print";
    return LuaBoundary::Run(L, site, [L]() -> int {
        size_t len = 0;
        const char* text = lua_tolstring(L, -1, &len);
        Log::Info(std::string_view(text, len));
        return 0;
    });
}

}  // namespace

// The environment variables are read on the first call and the result is kept, unless
// SetDefaultLimits has already stored limits; then neither the variables nor the debugger check is
// used.
LuaEnv::Limits LuaEnv::DefaultLimits() {
    std::lock_guard lock(g_settingsMutex);
    if (!g_limits) {
        Limits l;
        // The default goes from bytes to megabytes and the answer back to bytes: "64" gives
        // 67108864. The cast comes before the shift, so 1.5 counts as 1 MB.
        l.memoryBytes = static_cast<size_t>(NumberSetting("SPROUT_LUA_MEMORY_MB", static_cast<double>(l.memoryBytes >> 20))) << 20;
        l.callSeconds = NumberSetting("SPROUT_LUA_CALL_SECONDS", l.callSeconds);
        // Time spent stopped at a breakpoint would count against the script, as the limit is
        // measured on the clock.
        if (l.callSeconds > 0 && DebuggerAttached()) {
            Log::Info("Lua: a debugger is attached; script calls have no time limit");
            l.callSeconds = 0;
        }
        g_limits = l;
    }
    return *g_limits;
}

// Affects environments created later; an existing one keeps the limits its constructor copied.
void LuaEnv::SetDefaultLimits(const Limits& limits) {
    std::lock_guard lock(g_settingsMutex);
    g_limits = limits;
}

// The source is looked up at each require, so a new one also applies to environments that already
// exist.
void LuaEnv::SetModuleSource(ModuleSource source) {
    std::lock_guard lock(g_settingsMutex);
    g_moduleSource = std::move(source);
}

LuaEnv::LuaEnv() : LuaEnv(DefaultLimits()) {}

LuaEnv::LuaEnv(const Limits& limits) : runtime_(std::make_shared<LuaRuntime>()) {
    // The runtime is the allocator's user data, so it has to exist before the state and outlast
    // it.
    lua_State* L = lua_newstate(Allocate, runtime_.get());
    if (!L) throw std::bad_alloc();
    runtime_->Attach(L);
    // A constructor that throws does not get its destructor run, so the state is closed here by
    // hand.
    try {
        LuaStackGuard guard(L);
        lua_atpanic(L, Panic);
        lua_setwarnf(L, Warn, runtime_.get());
        luaL_openlibs(L);
        lua_pushcfunction(L, Print);
        lua_setglobal(L, "print");
        if (luaL_loadbufferx(L, kSandbox, std::char_traits<char>::length(kSandbox), "=sandbox", "t") != LUA_OK)
            throw std::runtime_error(std::string("Lua sandbox: ") + lua_tostring(L, -1));
        // These two become the chunk's "..." in this order: shellSearcher, then overdue.
        lua_pushcfunction(L, ShellSearcher);
        lua_pushcfunction(L, Overdue);
        if (lua_pcall(L, 2, 0, 0) != LUA_OK) throw std::runtime_error(std::string("Lua sandbox: ") + lua_tostring(L, -1));
        // The limits start once the libraries are in place.
        runtime_->memoryLimit = limits.memoryBytes;
        runtime_->callSeconds = limits.callSeconds;
        // Without a time limit no hook is set, and scripts do not pay for the count.
        if (limits.callSeconds > 0) lua_sethook(L, TimeHook, LUA_MASKCOUNT, kHookInstructions);
        LuaMethodBinding::Install(L);
        LuaStack::Install(L);
        LuaObjectBinding::Install(L);
        LuaClassBinding::Install(L);
        LuaValueTypes::Install(L);
        // Needs the class tables reference made by LuaClassBinding::Install, so it must come after
        // it.
        LuaClassBinding::InstallRegistered(L);
        lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
        globals_ = LuaTable::FromStack(L, -1);
        lua_pop(L, 1);
    } catch (...) {
        Close();
        throw;
    }
}

LuaEnv::~LuaEnv() { Close(); }

// Does nothing when there is no state. The globals handle and the deferred references are let go
// while the state is still open, before BeginClose marks the point after which handles must leave
// it alone.
void LuaEnv::Close() {
    lua_State* L = runtime_->State();
    if (!L) return;
    globals_.reset();
    runtime_->ReleaseDeferred();
    runtime_->BeginClose();  // finalizers run by lua_close may drop handles: they must not touch the state
    lua_close(L);
    runtime_->EndClose();
}

lua_State* LuaEnv::State() const { return runtime_->State(); }

size_t LuaEnv::MemoryUsed() const { return runtime_->memoryUsed; }

void LuaEnv::RefreshTypes() {
    if (runtime_->IsOpen()) LuaClassBinding::InstallRegistered(runtime_->State());
}

Value LuaEnv::DoString(std::string_view text, std::string_view chunkName, const LuaTable* env) {
    if (!runtime_->IsOpen()) throw std::logic_error("the Lua environment is closed");
    if (env && !env->BelongsTo(runtime_.get())) throw std::invalid_argument("the environment table belongs to another Lua environment");
    lua_State* L = runtime_->State();
    // Types registered since the last run become visible to this chunk.
    RefreshTypes();
    if (runtime_->HasManyDeferred()) runtime_->ReleaseDeferred();
    LuaStackGuard guard(L);
    if (!lua_checkstack(L, 8)) throw std::runtime_error("Lua stack overflow");
    int top = lua_gettop(L);
    int handler = LuaProtected::PushHandler(L);
    std::string name = "=" + std::string(chunkName);
    if (luaL_loadbufferx(L, text.data(), text.size(), name.c_str(), "t") != LUA_OK) {
        // Copied into a C++ string before settop removes the Lua string it comes from.
        std::string message = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "cannot load the chunk";
        lua_settop(L, top);
        throw LuaError(std::move(message), std::string(chunkName), "");
    }
    if (env) {
        env->Push(L);
        // lua_setupvalue pops the table only when it succeeds, so on failure it is popped here.
        if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);  // the main chunk's first upvalue is _ENV
    }
    // Asks for exactly one result: a chunk that returns nothing gives nil, and further values are
    // dropped.
    LuaProtected::Call(L, 0, 1, handler, chunkName);
    try {
        Value result = LuaStack::ToValue(L, -1);
        lua_settop(L, top);
        return result;
    } catch (...) {
        lua_settop(L, top);
        throw;
    }
}

std::shared_ptr<LuaTable> LuaEnv::NewTable() {
    if (!runtime_->IsOpen()) throw std::logic_error("the Lua environment is closed");
    lua_State* L = runtime_->State();
    LuaStackGuard guard(L);
    if (!lua_checkstack(L, 4)) throw std::runtime_error("Lua stack overflow");
    lua_newtable(L);
    try {
        auto table = LuaTable::FromStack(L, -1);
        lua_pop(L, 1);
        return table;
    } catch (...) {
        lua_pop(L, 1);
        throw;
    }
}

std::shared_ptr<LuaTable> LuaEnv::Globals() { return globals_; }

// A null meta removes the metatable. On a closed environment the call is silently ignored, whereas
// DoString and NewTable throw.
void LuaEnv::SetMetatable(const LuaTable& table, const LuaTable* meta) {
    if (!runtime_->IsOpen()) return;
    if (!table.BelongsTo(runtime_.get()) || (meta && !meta->BelongsTo(runtime_.get())))
        throw std::invalid_argument("the table belongs to another Lua environment");
    lua_State* L = runtime_->State();
    LuaStackGuard guard(L);
    if (!lua_checkstack(L, 4)) throw std::runtime_error("Lua stack overflow");
    table.Push(L);
    if (meta)
        meta->Push(L);
    else
        lua_pushnil(L);
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
}

// Once Close has dropped globals_, reads give an empty Value and Set does nothing.
Value LuaEnv::Get(std::string_view key) { return globals_ ? globals_->Get(key) : Value{}; }

void LuaEnv::Set(std::string_view key, const Value& value) {
    if (globals_) globals_->Set(key, value);
}

void LuaEnv::Tick() {
    if (!runtime_->IsOpen()) return;
    runtime_->ReleaseDeferred();
    // Protected, so a finalizer that runs too long is stopped like any script.
    lua_State* L = runtime_->State();
    LuaStackGuard guard(L);
    // If the stack cannot grow, this tick skips the collector step and still refreshes the types.
    if (lua_checkstack(L, 4)) {
        const int top = lua_gettop(L);
        int handler = LuaProtected::PushHandler(L);
        lua_pushcfunction(L, GcStep);
        try {
            LuaProtected::Call(L, 0, 0, handler, "collector");
        } catch (const LuaError& e) {
            // An error in a finalizer or a timeout is logged and goes no further, so the caller's
            // loop carries on.
            Log::Error("Lua collector step: " + e.Message());
        }
        lua_settop(L, top);
    }
    RefreshTypes();
}

}  // namespace engine

#pragma once
// A Lua environment: one Lua state with the standard libraries and the binding of every type in
// TypeRegistry::Get() (types registered later appear at the next DoString or Tick).
// The process shares one environment; tests may make several. Main thread only.
//
//   LuaEnv env;
//   auto script = env.NewTable();
//   auto meta = env.NewTable();
//   meta->Set("__index", Value(std::shared_ptr<ScriptTable>(env.Globals())));
//   env.SetMetatable(*script, meta.get());
//   env.DoString(text, "Level1", script.get());    // top-level definitions land in `script`
//   Delegate<> start = Delegate<>::FromScript(script->Get("start").AsFunction());
//
// Errors of Lua code throw LuaError. Handles (LuaTable, LuaFunction) may outlive the
// environment; they then read as empty.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/lua/LuaError.h"
#include "engine/lua/LuaFunction.h"
#include "engine/lua/LuaTable.h"
#include "engine/reflect/Value.h"

struct lua_State;

namespace engine {

class LuaRuntime;

class LuaEnv {
public:
    // What scripts may use. Content comes from downloaded bundles, so environments are made
    // with the standard libraries' safe form (docs/lua-binding.md lists what is there) and
    // with limits: running out of memory or running too long is a Lua error of the script
    // that did it, never a crash or a hung frame.
    struct Limits {
        size_t memoryBytes = size_t{512} << 20;  // all memory of the environment; 0: none
        double callSeconds = 5;                  // one call from the host into Lua; 0: none
    };
    // The limits new environments get: these defaults, changed by the settings
    // SPROUT_LUA_MEMORY_MB and SPROUT_LUA_CALL_SECONDS (environment variables), with no time
    // limit while a debugger is attached.
    static Limits DefaultLimits();
    static void SetDefaultLimits(const Limits& limits);
    // Where `require` finds modules (the shell's own loader): the source text of a module, or
    // nullopt when there is none. Shared by every environment.
    using ModuleSource = std::function<std::optional<std::string>(const std::string& name)>;
    static void SetModuleSource(ModuleSource source);

    LuaEnv();
    explicit LuaEnv(const Limits& limits);
    ~LuaEnv();
    LuaEnv(const LuaEnv&) = delete;
    LuaEnv& operator=(const LuaEnv&) = delete;

    // Compiles and runs text (source only, never precompiled chunks). Errors show chunkName
    // ("Level1:3: attempt to call a nil value"). With env, the chunk's globals resolve in that
    // table (_ENV); without, in the global table. Returns the chunk's first result.
    Value DoString(std::string_view text, std::string_view chunkName, const LuaTable* env = nullptr);

    std::shared_ptr<LuaTable> NewTable();
    std::shared_ptr<LuaTable> Globals();
    // Attaches meta (nullptr: removes the metatable).
    void SetMetatable(const LuaTable& table, const LuaTable* meta);
    // Global variables by name (one key: "Lang.SetImg" is the global named so, not a path).
    Value Get(std::string_view key);
    void Set(std::string_view key, const Value& value);

    // Housekeeping: releases the references the host let go of and runs one incremental
    // collector step. Script components call it periodically.
    void Tick();
    // Installs the globals of types registered since the last call.
    void RefreshTypes();

    // For hot paths that use the Lua API directly.
    lua_State* State() const;
    // Bytes the environment holds now.
    size_t MemoryUsed() const;

private:
    void Close();

    std::shared_ptr<LuaRuntime> runtime_;
    std::shared_ptr<LuaTable> globals_;
};

}  // namespace engine

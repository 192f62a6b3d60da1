#pragma once
// The registry reference behind a handle to a Lua value (LuaFunction, LuaTable): taken from the
// stack, pushed back on demand, and released at the environment's next Tick when it goes. It
// shares the environment's runtime, so after the environment is closed it reads as not alive
// instead of dangling.
#include <memory>

struct lua_State;

namespace engine {

class LuaRuntime;

class LuaRegistryRef {
public:
    // References the value at idx.
    LuaRegistryRef(lua_State* L, int idx);
    ~LuaRegistryRef();
    LuaRegistryRef(const LuaRegistryRef&) = delete;
    LuaRegistryRef& operator=(const LuaRegistryRef&) = delete;

    bool IsAlive() const;
    // The environment's main state; only to be used while IsAlive().
    lua_State* State() const;
    // Pushes the value onto L, which must be a thread of this reference's environment.
    void Push(lua_State* L) const;
    // The value's own address, equal for every reference to one value.
    const void* Identity() const { return identity_; }
    bool BelongsTo(const LuaRuntime* runtime) const { return runtime_.get() == runtime; }

private:
    std::shared_ptr<LuaRuntime> runtime_;
    const void* identity_;
    int ref_;
};

}  // namespace engine

#pragma once
// A handle to a Lua function: a registry reference, released (at the environment's next Tick)
// when the last handle goes. Calls go through lua_pcall; a Lua error throws LuaError.
// Identity is the function's own, so Delegate::FromScript of two handles of one function
// gives equal delegates. After the environment is closed a call does nothing and gives nil.
#include <memory>
#include <span>

#include "engine/lua/LuaRegistryRef.h"
#include "engine/reflect/Value.h"

struct lua_State;

namespace engine {

class LuaRuntime;

class LuaFunction final : public ScriptFunction {
public:
    // Takes a handle to the function at idx.
    static std::shared_ptr<LuaFunction> FromStack(lua_State* L, int idx);
    LuaFunction(lua_State* L, int idx);
    ~LuaFunction() override;
    LuaFunction(const LuaFunction&) = delete;
    LuaFunction& operator=(const LuaFunction&) = delete;

    // Calls with the arguments converted to Lua; returns the first result.
    Value Call(std::span<const Value> args) override;
    // Returns every result.
    ValueList CallMulti(std::span<const Value> args);
    template <class... A>
    Value operator()(const A&... args) {
        if constexpr (sizeof...(A) == 0) {
            return Call({});
        } else {
            const Value values[] = {Value(args)...};
            return Call(values);
        }
    }
    const void* Identity() const override { return ref_.Identity(); }

    bool IsAlive() const;
    void Push(lua_State* L) const;
    bool BelongsTo(const LuaRuntime* runtime) const { return ref_.BelongsTo(runtime); }

private:
    int CallOnStack(std::span<const Value> args, int nresults);

    LuaRegistryRef ref_;
};

}  // namespace engine

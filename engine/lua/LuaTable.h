#pragma once
// A handle to a Lua table: a registry reference, released (at the environment's next Tick)
// when the last handle goes. Safe to keep after the environment is closed: it then reads as
// empty and ignores writes. Identity is the table's own, so two handles of one table are equal.
//
// Get, Set, GetIndex and Length honour metamethods (a script table reads globals through its
// __index); errors raised by metamethods throw LuaError. ToStringMap reads the raw contents.
#include <memory>

#include "engine/lua/LuaRegistryRef.h"
#include "engine/reflect/Value.h"

struct lua_State;

namespace engine {

class LuaRuntime;

class LuaTable final : public ScriptTable {
public:
    // Takes a handle to the table at idx.
    static std::shared_ptr<LuaTable> FromStack(lua_State* L, int idx);
    LuaTable(lua_State* L, int idx);
    ~LuaTable() override;
    LuaTable(const LuaTable&) = delete;
    LuaTable& operator=(const LuaTable&) = delete;

    Value Get(std::string_view key) const override;
    void Set(std::string_view key, const Value& value) override;
    Value GetIndex(int64_t index) const override;  // 1-based
    int64_t Length() const override;
    // String keys and number keys (in Lua's number format) to string, number and boolean values.
    std::map<std::string, std::string> ToStringMap() const override;
    const void* Identity() const override { return ref_.Identity(); }

    // Without metamethods.
    Value RawGet(std::string_view key) const;
    void RawSet(std::string_view key, const Value& value);

    bool IsAlive() const;
    // Pushes the table onto L, which must be a thread of this table's environment.
    void Push(lua_State* L) const;
    bool BelongsTo(const LuaRuntime* runtime) const { return ref_.BelongsTo(runtime); }

private:
    LuaRegistryRef ref_;
};

}  // namespace engine

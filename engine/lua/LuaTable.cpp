/*
 * Reads and writes a Lua table from C++ through its registry reference, on the environment's main
 * state. Each operation first checks that the environment is open, reserves stack space and notes
 * the stack top, to which it returns on success and on a C++ exception. A table without a
 * metatable is accessed raw; otherwise Get, Set, GetIndex and Length run a small C function
 * through LuaProtected::Call, so an error in a metamethod arrives as a LuaError. TakeTop turns a
 * result into a Value before the stack is cut.
 */
#include "engine/lua/LuaTable.h"

#include <stdexcept>

#include <lua.hpp>

#include "engine/lua/LuaProtected.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/lua/LuaStack.h"
#include "engine/lua/LuaStackGuard.h"

namespace engine {
namespace {

// Table operations that may run metamethods, called through lua_pcall.
int GetOp(lua_State* L) {
    lua_gettable(L, 1);  // t, k -> t, v
    return 1;
}
int SetOp(lua_State* L) {
    lua_settable(L, 1);  // t, k, v
    return 0;
}
int GetIndexOp(lua_State* L) {
    lua_geti(L, 1, lua_tointeger(L, 2));
    return 1;
}
int LengthOp(lua_State* L) {
    lua_len(L, 1);
    return 1;
}

// Host code may call in with no Lua frame (or a coroutine's) on the stack: make room first.
void Reserve(lua_State* L) {
    // Set needs the most slots of its own: handler, function, table, key and value make five,
    // which leaves three spare for pushing the value. Nested containers reserve more themselves.
    if (!lua_checkstack(L, 8)) throw std::runtime_error("Lua stack overflow");
}

bool HasMetatable(lua_State* L, int idx) {
    // lua_getmetatable pushes nothing when there is no metatable, so only the other path pops.
    if (!lua_getmetatable(L, idx)) return false;
    lua_pop(L, 1);
    return true;
}

// Pushes, for a protected call of op on the table, the message handler, op and the table;
// returns the handler's index.
int PushOp(lua_State* L, lua_CFunction op, const LuaTable& table) {
    // lua_pcall wants the function directly below its arguments, so the caller pushes the rest
    // after this. The table already counts as the first argument: Get adds a key and passes 2.
    int handler = LuaProtected::PushHandler(L);
    lua_pushcfunction(L, op);
    table.Push(L);
    return handler;
}

// Converts the value at the top and cuts the stack back to `top`, also when converting throws.
Value TakeTop(lua_State* L, int top) {
    try {
        Value v = LuaStack::ToValue(L, -1);
        lua_settop(L, top);
        return v;
    } catch (...) {
        lua_settop(L, top);
        throw;
    }
}

// Formats a number key or value as Lua's tostring would.
std::string NumberText(lua_State* L, int idx) {
    // lua_tolstring converts a number in place, so it works on a pushed copy. The text is copied
    // out before the pop, while Lua still holds the string.
    lua_pushvalue(L, idx);
    size_t len = 0;
    const char* s = lua_tolstring(L, -1, &len);
    std::string text(s, len);
    lua_pop(L, 1);
    return text;
}

}  // namespace

std::shared_ptr<LuaTable> LuaTable::FromStack(lua_State* L, int idx) { return std::make_shared<LuaTable>(L, idx); }

LuaTable::LuaTable(lua_State* L, int idx) : ref_(L, idx) {}

LuaTable::~LuaTable() = default;

bool LuaTable::IsAlive() const { return ref_.IsAlive(); }

void LuaTable::Push(lua_State* L) const { ref_.Push(L); }

Value LuaTable::Get(std::string_view key) const {
    if (!IsAlive()) return {};
    lua_State* L = ref_.State();
    LuaStackGuard guard(L);
    Reserve(L);
    int top = lua_gettop(L);
    Push(L);
    // Without a metatable no script code can run, so a raw read gives the same result and spares
    // the protected call.
    if (!HasMetatable(L, -1)) {
        lua_pushlstring(L, key.data(), key.size());
        lua_rawget(L, -2);
        return TakeTop(L, top);
    }
    // Drops the table pushed for the check, so the handler lands at top + 1. If top is 5, the
    // handler is 6 and a failed Call cuts back to 5, the level the function started from.
    lua_settop(L, top);
    int handler = PushOp(L, GetOp, *this);
    lua_pushlstring(L, key.data(), key.size());
    LuaProtected::Call(L, 2, 1, handler, "");
    return TakeTop(L, top);
}

void LuaTable::Set(std::string_view key, const Value& value) {
    if (!IsAlive()) return;
    lua_State* L = ref_.State();
    LuaStackGuard guard(L);
    Reserve(L);
    int top = lua_gettop(L);
    Push(L);
    bool meta = HasMetatable(L, -1);
    lua_pop(L, 1);
    if (!meta) return RawSet(key, value);
    // Converting the value can throw before Call is reached, with the handler, function, table and
    // key already pushed; the catch removes them.
    try {
        int handler = PushOp(L, SetOp, *this);
        lua_pushlstring(L, key.data(), key.size());
        LuaStack::Push(L, value);
        LuaProtected::Call(L, 3, 0, handler, "");
    } catch (...) {
        lua_settop(L, top);
        throw;
    }
    lua_settop(L, top);
}

Value LuaTable::RawGet(std::string_view key) const {
    if (!IsAlive()) return {};
    lua_State* L = ref_.State();
    LuaStackGuard guard(L);
    Reserve(L);
    int top = lua_gettop(L);
    Push(L);
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, -2);
    return TakeTop(L, top);
}

void LuaTable::RawSet(std::string_view key, const Value& value) {
    if (!IsAlive()) return;
    lua_State* L = ref_.State();
    LuaStackGuard guard(L);
    Reserve(L);
    int top = lua_gettop(L);
    try {
        Push(L);
        lua_pushlstring(L, key.data(), key.size());
        LuaStack::Push(L, value);
        lua_rawset(L, -3);
    } catch (...) {
        lua_settop(L, top);
        throw;
    }
    // lua_rawset has popped the key and value; this removes the table.
    lua_settop(L, top);
}

Value LuaTable::GetIndex(int64_t index) const {
    if (!IsAlive()) return {};
    lua_State* L = ref_.State();
    LuaStackGuard guard(L);
    Reserve(L);
    int top = lua_gettop(L);
    Push(L);
    if (!HasMetatable(L, -1)) {
        lua_rawgeti(L, -1, index);
        return TakeTop(L, top);
    }
    lua_settop(L, top);
    // GetIndexOp reads through lua_geti, so an __index metamethod sees an integer key.
    int handler = PushOp(L, GetIndexOp, *this);
    lua_pushinteger(L, index);
    LuaProtected::Call(L, 2, 1, handler, "");
    return TakeTop(L, top);
}

int64_t LuaTable::Length() const {
    if (!IsAlive()) return 0;
    lua_State* L = ref_.State();
    LuaStackGuard guard(L);
    Reserve(L);
    int top = lua_gettop(L);
    Push(L);
    if (!HasMetatable(L, -1)) {
        // With holes in the table, the raw length may be any border, not a count of the entries.
        auto n = static_cast<int64_t>(lua_rawlen(L, -1));
        lua_settop(L, top);
        return n;
    }
    lua_settop(L, top);
    int handler = PushOp(L, LengthOp, *this);
    LuaProtected::Call(L, 1, 1, handler, "");
    int ok = 0;
    // __len may return any value. One that converts to a positive integer is used, such as 4 or
    // 4.0; 2.5, a table or -1 gives 0.
    lua_Integer n = lua_tointegerx(L, -1, &ok);
    lua_settop(L, top);
    return ok && n > 0 ? n : 0;
}

std::map<std::string, std::string> LuaTable::ToStringMap() const {
    std::map<std::string, std::string> out;
    if (!IsAlive()) return out;
    lua_State* L = ref_.State();
    LuaStackGuard guard(L);
    Reserve(L);
    int top = lua_gettop(L);
    try {
        Push(L);
        int table = lua_gettop(L);
        lua_pushnil(L);
        // lua_next pops the old key and pushes the next key and value, so each round must pop the
        // value alone and leave the key on top.
        while (lua_next(L, table)) {
            std::string key;
            int kt = lua_type(L, -2);
            if (kt == LUA_TSTRING) {
                size_t len = 0;
                const char* s = lua_tolstring(L, -2, &len);
                key.assign(s, len);
            } else if (kt == LUA_TNUMBER) {
                key = NumberText(L, -2);  // converted on a copy: lua_next needs the key untouched
            } else {
                // Keys of other types, such as booleans or tables, have no text form here and are
                // left out.
                lua_pop(L, 1);
                continue;
            }
            switch (lua_type(L, -1)) {
                case LUA_TSTRING: {
                    size_t len = 0;
                    const char* s = lua_tolstring(L, -1, &len);
                    out[std::move(key)].assign(s, len);
                    break;
                }
                // Number key 1 and string key "1" share one entry in the result; the one visited
                // later wins, and lua_next promises no order.
                case LUA_TNUMBER: out[std::move(key)] = NumberText(L, -1); break;
                case LUA_TBOOLEAN: out[std::move(key)] = lua_toboolean(L, -1) ? "true" : "false"; break;
                // Tables, functions and other values add no entry, not even an empty one.
                default: break;
            }
            lua_pop(L, 1);
        }
    } catch (...) {
        lua_settop(L, top);
        throw;
    }
    lua_settop(L, top);
    return out;
}

}  // namespace engine

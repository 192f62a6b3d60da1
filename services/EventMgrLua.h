#pragma once
// The Lua side of the event bus, kept out of EventMgr so the bus itself never sees the Lua API.
//
// During one send, an EventMgrLua calls the Lua handlers of the shared environment straight on
// the Lua stack: the payload is pushed once, each call gets a fresh table { data = payload }
// (the handler's EvtParam), and nothing is allocated on the C++ side. Handlers of any other
// environment, and native ones, are called through their delegates by the bus.
#include <memory>
#include <string>
#include <string_view>

#include "engine/reflect/Value.h"
#include "services/EventHandlerDelegate2Lua.h"
#include "services/StringMap.h"

struct lua_State;

namespace engine {
class LuaEnv;
class LuaFunction;
class LuaRuntime;
}  // namespace engine

class EventMgrLua {
public:
    // Copies every string key with a string value of the global table `global`; nothing when
    // there is no environment or no such table.
    static void ReadKeyMap(engine::LuaEnv* env, std::string_view global, StringMap<std::string>& out);
    // The Lua function behind a handler, or nullptr.
    static engine::LuaFunction* AsLuaFunction(const EventHandlerDelegate2Lua& handler);

    // env may be nullptr (no Lua handler is then called directly). `data` must outlive this.
    EventMgrLua(engine::LuaEnv* env, const engine::Value& data);
    ~EventMgrLua();
    EventMgrLua(const EventMgrLua&) = delete;
    EventMgrLua& operator=(const EventMgrLua&) = delete;

    // Calls fn(target, { data = payload }) when fn belongs to this environment and returns
    // true; returns false (nothing done) otherwise. A Lua error throws engine::LuaError.
    bool TryCall(engine::LuaFunction& fn, const engine::Value& target);

private:
    void Prepare();

    lua_State* L_ = nullptr;
    engine::LuaRuntime* runtime_ = nullptr;
    std::shared_ptr<engine::LuaRuntime> hold_;  // taken on first use; the stack is restored only while open
    const engine::Value& data_;
    int top_ = 0;
    int handler_ = 0;
    int payload_ = 0;
    bool prepared_ = false;
};

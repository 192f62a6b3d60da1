#include "engine/lua/LuaEnv.h"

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

// print(...) writes one line to the engine log, its arguments separated by tabs.
int Print(lua_State* L) {
    // The text is built with the Lua API alone (__tostring may raise); no C++ object is alive yet.
    int n = lua_gettop(L);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (int i = 1; i <= n; ++i) {
        if (i > 1) luaL_addchar(&b, '\t');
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

LuaEnv::LuaEnv() : runtime_(std::make_shared<LuaRuntime>()) {
    lua_State* L = luaL_newstate();
    if (!L) throw std::bad_alloc();
    runtime_->Attach(L);
    try {
        LuaStackGuard guard(L);
        lua_atpanic(L, Panic);
        lua_setwarnf(L, Warn, runtime_.get());
        luaL_openlibs(L);
        lua_pushcfunction(L, Print);
        lua_setglobal(L, "print");
        LuaMethodBinding::Install(L);
        LuaStack::Install(L);
        LuaObjectBinding::Install(L);
        LuaClassBinding::Install(L);
        LuaValueTypes::Install(L);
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

void LuaEnv::RefreshTypes() {
    if (runtime_->IsOpen()) LuaClassBinding::InstallRegistered(runtime_->State());
}

Value LuaEnv::DoString(std::string_view text, std::string_view chunkName, const LuaTable* env) {
    if (!runtime_->IsOpen()) throw std::logic_error("the Lua environment is closed");
    if (env && !env->BelongsTo(runtime_.get())) throw std::invalid_argument("the environment table belongs to another Lua environment");
    lua_State* L = runtime_->State();
    RefreshTypes();
    if (runtime_->HasManyDeferred()) runtime_->ReleaseDeferred();
    LuaStackGuard guard(L);
    if (!lua_checkstack(L, 8)) throw std::runtime_error("Lua stack overflow");
    int top = lua_gettop(L);
    int handler = LuaProtected::PushHandler(L);
    std::string name = "=" + std::string(chunkName);
    if (luaL_loadbufferx(L, text.data(), text.size(), name.c_str(), "t") != LUA_OK) {
        std::string message = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "cannot load the chunk";
        lua_settop(L, top);
        throw LuaError(std::move(message), std::string(chunkName), "");
    }
    if (env) {
        env->Push(L);
        if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);  // the main chunk's first upvalue is _ENV
    }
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

Value LuaEnv::Get(std::string_view key) { return globals_ ? globals_->Get(key) : Value{}; }

void LuaEnv::Set(std::string_view key, const Value& value) {
    if (globals_) globals_->Set(key, value);
}

void LuaEnv::Tick() {
    if (!runtime_->IsOpen()) return;
    runtime_->ReleaseDeferred();
    lua_gc(runtime_->State(), LUA_GCSTEP, 0);
    RefreshTypes();
}

}  // namespace engine

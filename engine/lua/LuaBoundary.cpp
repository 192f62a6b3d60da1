/*
 * Turns a failure caught at the Lua boundary into text, then raises it in a separate step. The
 * Store functions run inside the catch handlers and leave the message and a location flag in the
 * LuaRuntime; Raise reads both once the work's C++ frames are gone.
 */
#include "engine/lua/LuaBoundary.h"

#include "engine/lua/LuaRuntime.h"
#include "engine/lua/LuaStack.h"

namespace engine {
namespace {

// The first source that is set wins; a method group is named after the owner of its first
// overload.
const char* ClassNameOf(const LuaCallSite& site) {
    if (site.className) return site.className;
    if (site.type) return site.type->name.c_str();
    if (site.group && !site.group->overloads.empty() && site.group->overloads.front()->owner)
        return site.group->overloads.front()->owner->name.c_str();
    if (site.field && site.field->owner) return site.field->owner->name.c_str();
    return nullptr;
}

const char* MemberOf(const LuaCallSite& site) {
    if (site.member) return site.member;
    if (site.group) return site.group->name.c_str();
    if (site.field) return site.field->name.c_str();
    return nullptr;
}

// "Class.Member: " (or what is known of it).
std::string Prefix(const LuaCallSite& site) {
    const char* cls = ClassNameOf(site);
    const char* member = MemberOf(site);
    std::string out;
    if (cls) out += cls;
    if (cls && member) out += '.';
    if (member) out += member;
    if (!out.empty()) out += ": ";
    return out;
}

void Store(lua_State* L, bool hasLocation, const std::string& message) noexcept {
    LuaRuntime& rt = LuaRuntime::From(L);
    rt.errorHasLocation = hasLocation;
    try {
        rt.error = message;
    } catch (...) {
        rt.error.clear();  // no memory for the text: raise what fits
        rt.errorHasLocation = false;
    }
}

}  // namespace

void LuaBoundary::StoreLuaError(lua_State* L, const LuaError& e) noexcept {
    try {
        Store(L, true, e.Message());
    } catch (...) {
    }
}

void LuaBoundary::StoreArgumentError(lua_State* L, const LuaCallSite& site, const ArgumentError& e) noexcept {
    try {
        // Name what was passed as precisely as the stack allows (the class of an object, say).
        std::string got = e.got;
        // The index is zero-based: with argBase 1, index 0 reads stack slot 1 and is reported as
        // argument #1.
        if (got != "no value" && e.index >= 0) got = LuaStack::Describe(L, site.argBase + e.index);
        std::string message = Prefix(site);
        if (!site.assignment) message += "argument #" + std::to_string(e.index + 1) + ": ";
        message += "expected " + e.expected + ", got " + got;
        Store(L, false, message);
    } catch (...) {
        // Empty text makes Raise fall back to its fixed message.
        Store(L, false, std::string());
    }
}

void LuaBoundary::StoreFailure(lua_State* L, const LuaCallSite& site, const char* what) noexcept {
    try {
        Store(L, false, Prefix(site) + (what ? what : ""));
    } catch (...) {
        Store(L, false, std::string());
    }
}

int LuaBoundary::Raise(lua_State* L) {
    LuaRuntime& rt = LuaRuntime::From(L);
    // Each branch pushes exactly one string, even an empty one, because lua_concat below joins two
    // values.
    if (rt.errorHasLocation)
        lua_pushliteral(L, "");
    else
        luaL_where(L, 1);
    if (rt.error.empty())
        lua_pushliteral(L, "error in a bound call (out of memory)");
    else
        lua_pushlstring(L, rt.error.data(), rt.error.size());
    // Cleared before lua_error, which does not return; Lua already holds its own copy of the text.
    rt.error.clear();
    lua_concat(L, 2);
    return lua_error(L);
}

}  // namespace engine

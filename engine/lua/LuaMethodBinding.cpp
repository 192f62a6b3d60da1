#include "engine/lua/LuaMethodBinding.h"

#include <stdexcept>
#include <string>

#include "engine/lua/LuaBoundary.h"
#include "engine/lua/LuaCallArgs.h"
#include "engine/lua/LuaCallResult.h"
#include "engine/lua/LuaObjectBinding.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/lua/LuaStack.h"
#include "engine/lua/LuaStackGuard.h"

namespace engine {

void LuaMethodBinding::Install(lua_State* L) {
    lua_newtable(L);
    LuaRuntime::From(L).closuresRef = luaL_ref(L, LUA_REGISTRYINDEX);
}

void LuaMethodBinding::Push(lua_State* L, const MethodGroup& group) {
    LuaStackGuard guard(L, 1);
    LuaRuntime& rt = LuaRuntime::From(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, rt.closuresRef);
    if (lua_rawgetp(L, -1, &group) != LUA_TFUNCTION) {
        lua_pop(L, 1);
        bool isStatic = !group.overloads.empty() && group.overloads.front()->isStatic;
        lua_pushlightuserdata(L, const_cast<MethodGroup*>(&group));
        lua_pushcclosure(L, isStatic ? CallStatic : CallMethod, 1);
        lua_pushvalue(L, -1);
        lua_rawsetp(L, -3, &group);
    }
    lua_remove(L, -2);
}

const MethodInfo& LuaMethodBinding::Resolve(lua_State* L, const MethodGroup& group, const CallArgs& args, int base) {
    if (const MethodInfo* m = group.Resolve(args)) return *m;
    if (group.overloads.size() == 1) {
        // Too few arguments for the only overload: name the first missing one.
        const MethodInfo& m = *group.overloads.front();
        int i = args.Count();
        std::string expected = i < static_cast<int>(m.paramTypes.size()) ? m.paramTypes[static_cast<size_t>(i)] : "value";
        throw ArgumentError{i, std::move(expected), "no value"};
    }
    std::string given;
    for (int i = 0; i < args.Count(); ++i) {
        if (i) given += ", ";
        given += LuaStack::Describe(L, base + i);
    }
    std::string candidates;
    for (auto& m : group.overloads) {
        if (!candidates.empty()) candidates += "; ";
        candidates += "(";
        for (size_t i = 0; i < m->paramTypes.size(); ++i) candidates += (i ? ", " : "") + m->paramTypes[i];
        candidates += ")";
    }
    throw std::runtime_error("no overload takes (" + given + "); overloads: " + candidates);
}

int LuaMethodBinding::CallMethod(lua_State* L) {
    LuaCallSite site;
    site.group = static_cast<const MethodGroup*>(lua_touserdata(L, lua_upvalueindex(1)));
    site.argBase = 2;
    return LuaBoundary::Run(L, site, [L, &site]() -> int {
        const MethodGroup& group = *site.group;
        LuaObjectBox* box = LuaObjectBinding::ToBox(L, 1);
        if (!box) throw std::runtime_error("called on " + LuaStack::Describe(L, 1) + " (use obj:" + group.name + "(...))");
        Object* self = box->ref.Get();
        if (!self) LuaObjectBinding::ThrowDestroyed(*box);
        LuaCallArgs args(L, 2, lua_gettop(L) - 1);
        const MethodInfo& method = Resolve(L, group, args, 2);
        if (!box->type || !box->type->IsA(method.owner))
            throw std::runtime_error(std::string("called on a ") + box->className + ", which is not a " + method.owner->name);
        LuaCallResult out(L);
        return method.invoke(method, self, args, out);
    });
}

int LuaMethodBinding::InvokeStatic(lua_State* L, const MethodGroup& group, int base) {
    LuaCallArgs args(L, base, lua_gettop(L) - base + 1);
    const MethodInfo& method = Resolve(L, group, args, base);
    LuaCallResult out(L);
    return method.invoke(method, nullptr, args, out);
}

int LuaMethodBinding::CallStatic(lua_State* L) {
    LuaCallSite site;
    site.group = static_cast<const MethodGroup*>(lua_touserdata(L, lua_upvalueindex(1)));
    return LuaBoundary::Run(L, site, [L, &site]() -> int { return InvokeStatic(L, *site.group, 1); });
}

}  // namespace engine

/*
 * Turns groups of reflected methods into C functions that Lua can call, and carries out those
 * calls. Push gives a group a process-wide slot, shared by all Lua states, or a closure cached per
 * state once the slots run out. Either form ends in DispatchMethod or DispatchStatic, which picks
 * an overload and invokes it inside LuaBoundary::Run. Install has to run on a state before Push
 * needs the closure cache there.
 */
#include "engine/lua/LuaMethodBinding.h"

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/lua/LuaBoundary.h"
#include "engine/lua/LuaCallArgs.h"
#include "engine/lua/LuaCallResult.h"
#include "engine/lua/LuaObjectBinding.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/lua/LuaStack.h"
#include "engine/lua/LuaStackGuard.h"

namespace engine {

namespace {

// Slot i of the pool serves g_slotGroups[i]. Groups live as long as the registry, so a slot is
// never given back.
const MethodGroup* g_slotGroups[LuaMethodBinding::kTrampolines];
size_t g_slotsUsed = 0;

std::unordered_map<const MethodGroup*, size_t>& SlotOf() {
    static auto* map = new std::unordered_map<const MethodGroup*, size_t>();  // process lifetime
    return *map;
}

}  // namespace

template <size_t I>
int LuaMethodBinding::MethodTrampoline(lua_State* L) {
    // The slot is filled before Push hands out this function, so the entry is set by the time Lua
    // can call it.
    return DispatchMethod(L, *g_slotGroups[I]);
}

template <size_t I>
int LuaMethodBinding::StaticTrampoline(lua_State* L) {
    return DispatchStatic(L, *g_slotGroups[I]);
}

template <size_t... I>
const lua_CFunction* LuaMethodBinding::Trampolines(bool isStatic, std::index_sequence<I...>) {
    static const lua_CFunction methods[] = {&MethodTrampoline<I>...};
    static const lua_CFunction statics[] = {&StaticTrampoline<I>...};
    return isStatic ? statics : methods;
}

void LuaMethodBinding::Install(lua_State* L) {
    LuaStackGuard guard(L);
    lua_newtable(L);
    LuaRuntime::From(L).closuresRef = luaL_ref(L, LUA_REGISTRYINDEX);
}

void LuaMethodBinding::Push(lua_State* L, const MethodGroup& group) {
    LuaStackGuard guard(L, 1);
    bool isStatic = !group.overloads.empty() && group.overloads.front()->isStatic;
    auto& slots = SlotOf();
    auto it = slots.find(&group);
    // Slots go out in order of first push: the first 2048 distinct groups get 0 to 2047, and a
    // later group takes the closure path below. The key is the group's address, so pushing a group
    // again, from whichever state, finds the same slot.
    if (it == slots.end() && g_slotsUsed < kTrampolines) {
        g_slotGroups[g_slotsUsed] = &group;
        it = slots.emplace(&group, g_slotsUsed++).first;
    }
    if (it != slots.end()) {
        lua_pushcfunction(L, Trampolines(isStatic, std::make_index_sequence<kTrampolines>{})[it->second]);
        return;
    }
    LuaRuntime& rt = LuaRuntime::From(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, rt.closuresRef);
    // Caching by group address returns the same closure on each push in this state. Without it,
    // every push would allocate a new closure, and two reads of one method would not compare equal
    // in Lua.
    if (lua_rawgetp(L, -1, &group) != LUA_TFUNCTION) {
        lua_pop(L, 1);
        lua_pushlightuserdata(L, const_cast<MethodGroup*>(&group));
        lua_pushcclosure(L, isStatic ? CallStatic : CallMethod, 1);
        lua_pushvalue(L, -1);
        lua_rawsetp(L, -3, &group);
    }
    lua_remove(L, -2);
}

const MethodInfo& LuaMethodBinding::Resolve(lua_State* L, const MethodGroup& group, const CallArgs& args, int base) {
    if (group.overloads.size() > 1) {
        if (const MethodInfo* m = group.Resolve(args)) return *m;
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
    if (group.overloads.empty()) throw std::runtime_error("has no overloads");
    // Too few arguments for the only overload: name the first missing one.
    const MethodInfo& m = *group.overloads.front();
    // The count of given arguments is also the zero-based index of the first missing one: with
    // parameters (int, string) and one argument, i is 1 and the error names string.
    int i = args.Count();
    std::string expected = i < static_cast<int>(m.paramTypes.size()) ? m.paramTypes[static_cast<size_t>(i)] : "value";
    throw ArgumentError{i, std::move(expected), "no value"};
}

namespace {
// The common case inline: one overload and enough arguments.
inline const MethodInfo* SingleOverload(const MethodGroup& group, int count) {
    // Only the lower bound is tested, and kinds are not looked at. With required at 2, one
    // argument gives nullptr and leads to the error in Resolve, while three arguments still select
    // the method.
    if (group.overloads.size() != 1) return nullptr;
    const MethodInfo* m = group.overloads.front().get();
    return count >= m->required ? m : nullptr;
}
}  // namespace

int LuaMethodBinding::DispatchMethod(lua_State* L, const MethodGroup& group) {
    LuaCallSite site;
    site.group = &group;
    site.argBase = 2;
    return LuaBoundary::Run(L, site, [L, &group]() -> int {
        LuaObjectBox* box = LuaObjectBinding::ToBox(L, 1);
        if (!box) throw std::runtime_error("called on " + LuaStack::Describe(L, 1) + " (use obj:" + group.name + "(...))");
        Object* self = box->ref.Get();
        if (!self) LuaObjectBinding::ThrowDestroyed(*box);
        // The object in slot 1 is not an argument: obj:M(3, 4) has a stack top of 3 and a count of
        // 2.
        LuaCallArgs args(L, 2, lua_gettop(L) - 1);
        const MethodInfo* single = SingleOverload(group, args.Count());
        const MethodInfo& method = single ? *single : Resolve(L, group, args, 2);
        // A script can take a method from one object and call it on another, so the class is
        // checked on each call before self reaches the wrapper. Objects of unregistered classes
        // have no type and are refused.
        if (!box->type || !box->type->IsA(method.owner))
            throw std::runtime_error(std::string("called on a ") + box->className + ", which is not a " + method.owner->name);
        LuaCallResult out(L);
        return method.invoke(method, self, args, out);
    });
}

int LuaMethodBinding::DispatchStatic(lua_State* L, const MethodGroup& group) {
    LuaCallSite site;
    site.group = &group;
    return LuaBoundary::Run(L, site, [L, &group]() -> int {
        LuaCallArgs args(L, 1, lua_gettop(L));
        const MethodInfo* single = SingleOverload(group, args.Count());
        const MethodInfo& method = single ? *single : Resolve(L, group, args, 1);
        LuaCallResult out(L);
        return method.invoke(method, nullptr, args, out);
    });
}

int LuaMethodBinding::InvokeStatic(lua_State* L, const MethodGroup& group, int base) {
    // Arguments run from base to the top: base 3 with top 5 gives three. No boundary is set up
    // here, so exceptions pass to the bound call that encloses this one.
    LuaCallArgs args(L, base, lua_gettop(L) - base + 1);
    const MethodInfo* single = SingleOverload(group, args.Count());
    const MethodInfo& method = single ? *single : Resolve(L, group, args, base);
    LuaCallResult out(L);
    return method.invoke(method, nullptr, args, out);
}

int LuaMethodBinding::CallMethod(lua_State* L) {
    return DispatchMethod(L, *static_cast<const MethodGroup*>(lua_touserdata(L, lua_upvalueindex(1))));
}

int LuaMethodBinding::CallStatic(lua_State* L) {
    return DispatchStatic(L, *static_cast<const MethodGroup*>(lua_touserdata(L, lua_upvalueindex(1))));
}

}  // namespace engine

#pragma once
// Engine objects in Lua: a userdata holding a weak Ref to the object, plus an owning pointer for
// plain objects that Lua created (ClassName.New(...)) and so keeps alive. The same live object
// always maps to the same userdata, so objects compare with == and work as table keys.
//
// Each registered class has one metatable, chosen from the object's GetTypeInfo() when it is
// pushed; members are looked up through the class and its bases (derived first) and cached in
// the metatable on first use. Every use revalidates the Ref: a destroyed object raises
// "<Class> was destroyed" as a Lua error.
#include <cstring>
#include <memory>

#include <lua.hpp>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

struct LuaObjectBox {
    const void* tag;         // LuaObjectBinding::kTag once constructed
    const TypeInfo* type;    // the type whose metatable the userdata carries (nullptr: unregistered)
    const char* className;   // for messages, still valid after the object is gone
    Ref<Object> ref;
    std::shared_ptr<Object> owner;
};

class LuaObjectBinding {
public:
    // Creates the object cache and the global IsNull.
    static void Install(lua_State* L);

    // Pushes the userdata of obj (nil for nullptr). With an owner, Lua shares ownership.
    static void Push(lua_State* L, Object* obj, const std::shared_ptr<Object>* owner = nullptr);

    // The box at idx when it is an engine object userdata, else nullptr.
    static LuaObjectBox* ToBox(lua_State* L, int idx) {
        // Two API calls: light userdata has no length, so it fails the size test.
        void* p = lua_touserdata(L, idx);
        if (!p || lua_rawlen(L, idx) != sizeof(LuaObjectBox)) return nullptr;
        const void* tag;
        std::memcpy(&tag, p, sizeof tag);
        return tag == &kTag ? static_cast<LuaObjectBox*>(p) : nullptr;
    }
    // The live object at idx, nullptr for anything else (and for destroyed objects).
    static Object* ToObject(lua_State* L, int idx) {
        LuaObjectBox* box = ToBox(L, idx);
        return box ? box->ref.Get() : nullptr;
    }

    // Message text for a destroyed object: "<Class> was destroyed".
    [[noreturn]] static void ThrowDestroyed(const LuaObjectBox& box);

    static inline const char kTag = 0;

private:
    static void PushMetatable(lua_State* L, const TypeInfo* type);
    static void BuildMetatable(lua_State* L, const TypeInfo* type);
    // Finds name on the class chain, caches it in the members table at upvalue 1 and pushes it
    // (a dispatcher closure or a FieldInfo light userdata); returns its Lua type, LUA_TNIL if none.
    static int LookUp(lua_State* L, const TypeInfo* type, int keyIndex);

    static int Index(lua_State* L);
    static int NewIndex(lua_State* L);
    static int Equal(lua_State* L);
    static int ToString(lua_State* L);
    static int Collect(lua_State* L);
    static int IsNull(lua_State* L);
};

}  // namespace engine

// Reading and writing a bound Vector3 property from Lua, against the same done by a
// hand-written __index/__newindex on a userdata holding a weak handle.
#include <cstring>

#include <lua.hpp>

#include "BenchRatio.h"
#include "LuaLoop.h"
#include "engine/core/Ref.h"
#include "engine/lua/LuaEnv.h"
#include "engine/lua/LuaValueTypes.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

using namespace engine;

// Compares two ways of reaching the same C++ property from Lua: the engine's reflection binding
// and a metatable built by hand with the raw Lua API. World creates one object for each way in a
// single Lua state and defines the Lua loops as globals. Every benchmark picks a loop by name
// through RunLoop, which gets the shared World first, so building it falls outside the timed loop.
// main then pairs each bound loop with its hand-written counterpart.
constexpr int kAccessesPerIteration = 10000;

class Mover : public Object {
    SPROUT_OBJECT(Mover, Object)
public:
    const Vector3& GetPosition() const { return position_; }
    void SetPosition(const Vector3& p) { position_ = p; }
    static void Reflect(TypeBuilder<Mover>& t) { t.Property("position", &Mover::GetPosition, &Mover::SetPosition); }

private:
    Vector3 position_{1, 2, 3};
};

// --- hand-written baseline ------------------------------------------------------------------
// Vectors use the binding's own representation, so only the object access differs.

struct HandBox {
    Ref<Mover> ref;
};

// The cast is unchecked, so this metatable must sit only on HandBox userdata. luaL_error does not
// return, so callers can use the result without a null test.
Mover* HandSelf(lua_State* L) {
    Mover* m = static_cast<HandBox*>(lua_touserdata(L, 1))->ref.Get();
    if (!m) luaL_error(L, "Mover was destroyed");
    return m;
}

int HandIndex(lua_State* L) {
    const char* key = lua_tostring(L, 2);
    // lua_tostring gives null for a key that is neither a string nor a number, and strcmp must not
    // see that.
    if (key && std::strcmp(key, "position") == 0) {
        LuaValueTypes::Push(L, HandSelf(L)->GetPosition());
        return 1;
    }
    lua_pushnil(L);
    return 1;
}

int HandNewIndex(lua_State* L) {
    const char* key = lua_tostring(L, 2);
    if (key && std::strcmp(key, "position") == 0) {
        // __newindex receives object, key and value, so the assigned value is argument 3.
        const Vector3* v = LuaValueTypes::To<Vector3>(L, 3);
        if (!v) return luaL_argerror(L, 3, "Vector3 expected");
        HandSelf(L)->SetPosition(*v);
        return 0;
    }
    return luaL_error(L, "no such member");
}

// Lua frees the userdata block but knows nothing of C++ destructors, so the Ref inside has to be
// destroyed here.
int HandGc(lua_State* L) {
    static_cast<HandBox*>(lua_touserdata(L, 1))->~HandBox();
    return 0;
}

void InstallHand(lua_State* L, Mover* mover) {
    new (lua_newuserdatauv(L, sizeof(HandBox), 0)) HandBox{Ref<Mover>(mover)};
    lua_createtable(L, 0, 3);
    lua_pushcfunction(L, HandIndex);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, HandNewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, HandGc);
    // __gc must be in the table before lua_setmetatable, because Lua marks an object for
    // finalization only if the field is present at that moment.
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "handMover");
}

// --- fixture --------------------------------------------------------------------------------

struct World {
    World() {
        // The static initialiser registers the type once per process, however many Worlds are
        // built.
        static bool registered = [] {
            TypeRegistry::Get().Register<Mover>();
            return true;
        }();
        (void)registered;
        env = std::make_unique<LuaEnv>();
        env->Set("mover", Value(&mover));
        InstallHand(env->State(), &handMover);
        // Each function copies the global into a local, keeping the global lookup out of the loop.
        // A read-write step writes back the vector it has just read, so position stays (1, 2, 3).
        // Such a step makes two accesses but counts as one item.
        env->DoString(R"(
            function boundReadWrite(n) local m = mover for i = 1, n do local p = m.position m.position = p end end
            function handReadWrite(n) local m = handMover for i = 1, n do local p = m.position m.position = p end end
            function boundRead(n) local m = mover for i = 1, n do local p = m.position end end
            function handRead(n) local m = handMover for i = 1, n do local p = m.position end end
        )", "bench");
    }
    // Members are destroyed in reverse order, so env goes before the two objects its globals refer
    // to.
    Mover mover, handMover;
    std::unique_ptr<LuaEnv> env;
};

World& TheWorld() {
    static World world;
    return world;
}

void RunLoop(benchmark::State& state, const char* function) {
    sprout_bench::RunLuaLoop(state, *TheWorld().env, function, kAccessesPerIteration);
}

void BM_BoundVector3ReadWrite(benchmark::State& s) { RunLoop(s, "boundReadWrite"); }
void BM_HandVector3ReadWrite(benchmark::State& s) { RunLoop(s, "handReadWrite"); }
void BM_BoundVector3Read(benchmark::State& s) { RunLoop(s, "boundRead"); }
void BM_HandVector3Read(benchmark::State& s) { RunLoop(s, "handRead"); }

BENCHMARK(BM_HandVector3ReadWrite)->MinTime(0.2);
BENCHMARK(BM_BoundVector3ReadWrite)->MinTime(0.2);
BENCHMARK(BM_HandVector3Read)->MinTime(0.2);
BENCHMARK(BM_BoundVector3Read)->MinTime(0.2);

}  // namespace

int main(int argc, char** argv) {
    return sprout_bench::RunAndReport(
        argc, argv,
        {{"vector3_property", "BM_BoundVector3ReadWrite", "BM_HandVector3ReadWrite", 1.5},
         {"vector3_property_read", "BM_BoundVector3Read", "BM_HandVector3Read", 1.5}});
}

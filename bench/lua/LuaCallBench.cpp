// A bound static call and a bound instance-method call from Lua, each against a hand-written
// lua_CFunction doing the same work, called the same way from the same Lua loop.
#include <lua.hpp>

#include "BenchRatio.h"
#include "LuaLoop.h"
#include "engine/core/Ref.h"
#include "engine/lua/LuaEnv.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

using namespace engine;

// Loops this long make the cost of entering the Lua function small beside the calls inside it.
constexpr int kCallsPerIteration = 10000;

// Both method paths end in this same Add, so the difference between them is the cost of the
// binding. Reflect is what makes Add known to the bound path.
class Counter : public Object {
    SPROUT_OBJECT(Counter, Object)
public:
    int64_t count = 0;
    // Returns the new total, which keeps growing across iterations.
    int64_t Add(int64_t v) { return count += v; }
    static void Reflect(TypeBuilder<Counter>& t) { t.Method("Add", &Counter::Add); }
};

double Add(double a, double b) { return a + b; }

// --- hand-written baselines ---------------------------------------------------------------

int HandStaticAdd(lua_State* L) {
    // The type is tested first because lua_tonumber would also convert a string such as "5".
    if (lua_type(L, 1) != LUA_TNUMBER) return luaL_argerror(L, 1, "number expected");
    if (lua_type(L, 2) != LUA_TNUMBER) return luaL_argerror(L, 2, "number expected");
    lua_pushnumber(L, Add(lua_tonumber(L, 1), lua_tonumber(L, 2)));
    return 1;
}

// A userdata holding a weak handle, with a metatable whose __index finds methods in a table
// (falling back to properties, of which this class has none), as any binding with both needs.
struct HandBox {
    Ref<Counter> ref;
};
// The address of the hand-written metatable, used as its identity. It stays valid while the
// userdata in the global handCounter keeps that table alive.
const void* g_handMeta = nullptr;

// Upvalue 1 is the method table. The raw lookup replaces the copied key with the method, or with
// nil for an unknown name.
int HandIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    return 1;
}

int HandMethodAdd(lua_State* L) {
    // lua_getmetatable pushes nothing when there is no metatable, so this early return leaves
    // nothing extra on the stack.
    if (lua_type(L, 1) != LUA_TUSERDATA || !lua_getmetatable(L, 1)) return luaL_argerror(L, 1, "Counter expected");
    const void* meta = lua_topointer(L, -1);
    lua_pop(L, 1);
    if (meta != g_handMeta) return luaL_argerror(L, 1, "Counter expected");
    // The weak handle yields null once the counter is destroyed, which becomes a Lua error here.
    Counter* c = static_cast<HandBox*>(lua_touserdata(L, 1))->ref.Get();
    if (!c) return luaL_error(L, "Counter was destroyed");
    int ok = 0;
    lua_Integer v = lua_tointegerx(L, 2, &ok);
    // Both tests are needed: 3.5 fails the conversion, while the string "3" converts and is
    // refused by its type. The float 3.0 passes.
    if (!ok || lua_type(L, 2) != LUA_TNUMBER) return luaL_argerror(L, 2, "integer expected");
    lua_pushinteger(L, c->Add(v));
    return 1;
}

// Lua frees the block itself but knows nothing of C++ destructors, so the handle is destroyed
// here.
int HandGc(lua_State* L) {
    static_cast<HandBox*>(lua_touserdata(L, 1))->~HandBox();
    return 0;
}

void InstallHand(lua_State* L, Counter* counter) {
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, HandStaticAdd);
    lua_setfield(L, -2, "Add");
    lua_setglobal(L, "HandMath");

    // Constructs the box inside memory that Lua owns; HandGc is its counterpart.
    new (lua_newuserdatauv(L, sizeof(HandBox), 0)) HandBox{Ref<Counter>(counter)};
    lua_createtable(L, 0, 2);
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, HandMethodAdd);
    lua_setfield(L, -2, "Add");
    // Takes the method table off the stack and makes it upvalue 1 of HandIndex.
    lua_pushcclosure(L, HandIndex, 1);
    lua_setfield(L, -2, "__index");
    // __gc must be in the table before lua_setmetatable, because Lua marks an object for
    // finalization only at that moment.
    lua_pushcfunction(L, HandGc);
    lua_setfield(L, -2, "__gc");
    // Taken while the metatable is still on top of the stack; the next call pops it.
    g_handMeta = lua_topointer(L, -1);
    lua_setmetatable(L, -2);
    lua_setglobal(L, "handCounter");
}

// --- fixture --------------------------------------------------------------------------------

struct World {
    World() {
        static bool registered = [] {
            TypeRegistry::Get().Register<Counter>();
            TypeRegistry::Get().Static("BenchMath").StaticMethod("Add", &Add);
            return true;
        }();
        (void)registered;
        env = std::make_unique<LuaEnv>();
        env->Set("counter", Value(&counter));
        InstallHand(env->State(), &handCounter);
        // The method loops fetch the counter into a local once, while the static loops look up the
        // table and Add on every round. Each pair does the same, so the lookups weigh equally on
        // both sides.
        env->DoString(R"(
            function boundStatic(n) local s = 0 for i = 1, n do s = BenchMath.Add(s, 1) end return s end
            function handStatic(n) local s = 0 for i = 1, n do s = HandMath.Add(s, 1) end return s end
            function boundMethod(n) local c = counter for i = 1, n do c:Add(1) end end
            function handMethod(n) local c = handCounter for i = 1, n do c:Add(1) end end
        )", "bench");
    }
    // Declared before env and so destroyed after it: the Lua environment goes away while both
    // counters still exist.
    Counter counter, handCounter;
    std::unique_ptr<LuaEnv> env;
};

World& TheWorld() {
    static World world;
    return world;
}

// The name must match one of the globals defined by the script in World.
void RunLoop(benchmark::State& state, const char* function) {
    sprout_bench::RunLuaLoop(state, *TheWorld().env, function, kCallsPerIteration);
}

void BM_BoundStaticCall(benchmark::State& s) { RunLoop(s, "boundStatic"); }
void BM_HandStaticCall(benchmark::State& s) { RunLoop(s, "handStatic"); }
void BM_BoundMethodCall(benchmark::State& s) { RunLoop(s, "boundMethod"); }
void BM_HandMethodCall(benchmark::State& s) { RunLoop(s, "handMethod"); }

BENCHMARK(BM_HandStaticCall)->MinTime(0.2);
BENCHMARK(BM_BoundStaticCall)->MinTime(0.2);
BENCHMARK(BM_HandMethodCall)->MinTime(0.2);
BENCHMARK(BM_BoundMethodCall)->MinTime(0.2);

}  // namespace

// Each bound call may take up to 1.3 times as long as its hand-written partner.
int main(int argc, char** argv) {
    return sprout_bench::RunAndReport(argc, argv,
                                      {{"static_call", "BM_BoundStaticCall", "BM_HandStaticCall", 1.3},
                                       {"method_call", "BM_BoundMethodCall", "BM_HandMethodCall", 1.3}});
}

// The environment: chunks, errors, script tables, table and function handles, housekeeping.
#include "LuaTestFixture.h"

#include "engine/core/Log.h"
#include "engine/reflect/Marshal.h"

namespace sprout_test {
namespace {

using LuaEnvironment = LuaTest;

TEST_F(LuaEnvironment, CompileAndRunErrorsCarryChunkName) {
    try {
        env->DoString("local x = = 1", "Broken");
        FAIL() << "no error";
    } catch (const LuaError& e) {
        EXPECT_EQ(e.ChunkName(), "Broken");
        EXPECT_EQ(std::string(e.what()).rfind("Broken:1:", 0), 0u) << e.what();
        EXPECT_TRUE(e.Traceback().empty());
    }
    try {
        env->DoString("\nlocal t = nil\nreturn t.field", "Level1");
        FAIL() << "no error";
    } catch (const LuaError& e) {
        EXPECT_EQ(e.ChunkName(), "Level1");
        EXPECT_EQ(std::string(e.what()), "Level1:3: attempt to index a nil value (local 't')");
        EXPECT_NE(e.Traceback().find("Level1:3"), std::string::npos) << e.Traceback();
        EXPECT_NE(e.Describe().find("stack traceback"), std::string::npos);
    }
    // A non-string error object still gives a message.
    EXPECT_EQ(ErrorOf("error({})"), "(error object is a table value)");
}

// Precompiled chunks can crash the virtual machine; only source text is run.
TEST_F(LuaEnvironment, RefusesPrecompiledChunks) {
    const std::string binary("\x1bLua\x54\x00\x19\x93\r\n\x1a\n", 12);  // the header of a precompiled chunk
    EXPECT_NE(ErrorOf(binary, "dumped").find("binary chunk"), std::string::npos);
}

// A script table whose metatable reads globals: plain assignments stay in the script's
// table, writes through _G reach everyone.
TEST_F(LuaEnvironment, ChunkWithEnvironmentTable) {
    auto meta = env->NewTable();
    meta->Set("__index", Value(std::shared_ptr<ScriptTable>(env->Globals())));
    auto first = env->NewTable();
    auto second = env->NewTable();
    env->SetMetatable(*first, meta.get());
    env->SetMetatable(*second, meta.get());
    env->Set("shared", Value(10));

    env->DoString("mine = shared + 1; _G.everyone = 'yes'; function start() return mine end", "First", first.get());
    env->DoString("seen = mine; seenAll = everyone", "Second", second.get());

    EXPECT_EQ(first->RawGet("mine").AsInt(), 11);
    EXPECT_TRUE(env->Get("mine").IsNil());
    EXPECT_EQ(env->Get("everyone").AsString(), "yes");
    EXPECT_TRUE(second->RawGet("seen").IsNil());
    EXPECT_EQ(second->RawGet("seenAll").AsString(), "yes");
    EXPECT_EQ(first->Get("start").AsFunction()->Call({}).AsInt(), 11);
    // Get honours __index, RawGet does not.
    EXPECT_EQ(first->Get("shared").AsInt(), 10);
    EXPECT_TRUE(first->RawGet("shared").IsNil());
}

TEST_F(LuaEnvironment, TableHandles) {
    Run(R"(
        t = {a = "x", b = 2, c = true, d = {}, f = 2.5, [1] = "one", [2] = "two"}
        list = {10, 20, 30}
        strict = setmetatable({}, {__index = function(_, k) error("no key " .. k) end})
    )");
    auto t = env->Get("t").AsTable();
    ASSERT_TRUE(t);
    std::map<std::string, std::string> expected = {{"1", "one"}, {"2", "two"}, {"a", "x"},
                                                   {"b", "2"},   {"c", "true"}, {"f", "2.5"}};
    EXPECT_EQ(t->ToStringMap(), expected);
    EXPECT_EQ(t->Length(), 2);
    EXPECT_EQ(t->GetIndex(2).AsString(), "two");
    EXPECT_TRUE(t->GetIndex(99).IsNil());
    EXPECT_EQ(t->Identity(), env->Get("t").AsTable()->Identity());
    EXPECT_EQ(env->Globals()->Identity(), env->Globals()->Identity());

    std::vector<int> numbers;
    ASSERT_TRUE(FromValue(env->Get("list"), numbers));
    EXPECT_EQ(numbers, (std::vector<int>{10, 20, 30}));
    std::map<std::string, std::string> asMap;
    ASSERT_TRUE(FromValue(env->Get("t"), asMap));
    EXPECT_EQ(asMap, expected);

    t->Set("a", Value("changed"));
    EXPECT_EQ(Run("return t.a").AsString(), "changed");

    auto strict = env->Get("strict").AsTable();
    EXPECT_THROW(strict->Get("missing"), LuaError);
}

// Handles kept by the host after the environment went away must not touch freed memory.
TEST(LuaEnvLifetime, HandlesOutliveTheEnvironment) {
    RegisterTestTypes();
    std::shared_ptr<ScriptTable> table;
    std::shared_ptr<ScriptFunction> fn;
    Delegate<int> callback;
    {
        LuaEnv env;
        env.DoString("t = {x = 1}; function f(v) return v end", "t");
        table = env.Get("t").AsTable();
        fn = env.Get("f").AsFunction();
        callback = Delegate<int>::FromScript(fn);
    }
    EXPECT_TRUE(table->Get("x").IsNil());
    table->Set("x", Value(2));
    EXPECT_TRUE(table->ToStringMap().empty());
    EXPECT_TRUE(fn->Call({}).IsNil());
    callback(3);
}

TEST(LuaEnvLifetime, SeveralEnvironmentsStaySeparate) {
    RegisterTestTypes();
    LuaEnv one, two;
    one.DoString("x = 1; function f() return 'one' end", "one");
    two.DoString("x = 2", "two");
    EXPECT_EQ(one.Get("x").AsInt(), 1);
    EXPECT_EQ(two.Get("x").AsInt(), 2);
    Animal shared;
    one.Set("a", Value(&shared));
    two.Set("a", Value(&shared));
    EXPECT_EQ(two.DoString("return a:Sum(1, 1)", "two").AsInt(), 2);
    // A function of one environment cannot be handed to the other as itself.
    two.Set("g", one.Get("f"));
    EXPECT_EQ(two.DoString("return g()", "two").AsString(), "one");
}

// A table the host let go of is released at Tick, so Lua can collect it.
TEST_F(LuaEnvironment, TickReleasesDroppedReferences) {
    Run("finalized = false; holder = setmetatable({}, {__gc = function() finalized = true end})");
    auto held = env->Get("holder").AsTable();
    Run("holder = nil; collectgarbage('collect'); collectgarbage('collect')");
    EXPECT_FALSE(env->Get("finalized").AsBool()) << "the host still holds the table";
    held.reset();
    env->Tick();
    Run("collectgarbage('collect'); collectgarbage('collect')");
    EXPECT_TRUE(env->Get("finalized").AsBool());
}

TEST_F(LuaEnvironment, PrintWritesToTheLog) {
    auto sink = std::make_shared<CaptureSink>();
    Log::AddSink(sink);
    Run("print('hello', 1, nil, true)");
    Log::RemoveSink(sink);
    EXPECT_TRUE(sink->Contains("hello\t1\tnil\ttrue"));
}

}  // namespace
}  // namespace sprout_test

// Bound calls: argument conversion, overloads, error messages, exceptions and callbacks.
#include "LuaTestFixture.h"

#include "engine/lua/LuaFunction.h"
#include "engine/lua/LuaMethodBinding.h"

namespace sprout_test {
namespace {

class LuaCall : public LuaTest {
protected:
    void SetUp() override {
        LuaTest::SetUp();
        a.SetName("Rex");
        env->Set("a", Value(&a));
        env->Set("d", Value(&dog));
        env->Set("rock", Value(&rock));
    }
    Animal a;
    Dog dog;
    Rock rock;
};

// Each case converts Lua arguments into a C++ parameter: good values arrive intact, bad ones
// raise an error that names the class, the member and the argument.
struct ConversionCase {
    const char* code;
    const char* result;  // tostring of the result, when no error
    const char* error;   // fragment of the error message
};

const ConversionCase kConversions[] = {
    {"return a:Sum(2, 3)", "5", nullptr},
    {"return a:Sum(2.0, 3)", "5", nullptr},  // integral floats are integers
    {"return a:Sum(2.5, 3)", nullptr, "Animal.Sum: argument #1: expected integer, got number"},
    {"return a:Sum('2', 3)", nullptr, "Animal.Sum: argument #1: expected integer, got string"},
    {"return a:Sum(2)", nullptr, "Animal.Sum: argument #2: expected integer, got no value"},
    {"return a:Sum()", nullptr, "Animal.Sum: argument #1: expected integer, got no value"},
    {"return a:Sum(1, nil)", nullptr, "Animal.Sum: argument #2: expected integer, got nil"},
    {"return a:Sum(1, {})", nullptr, "Animal.Sum: argument #2: expected integer, got table"},
    {"return a:Small(127)", "127", nullptr},
    {"return a:Small(128)", nullptr, "Animal.Small: argument #1: expected integer, got integer"},
    {"return a:Half(3)", "1.5", nullptr},
    {"return a:Half(true)", nullptr, "Animal.Half: argument #1: expected number, got boolean"},
    {"return a:Not(false)", "true", nullptr},
    {"return a:Not(nil)", "true", nullptr},  // nil reads as false
    {"return a:Not(0)", nullptr, "Animal.Not: argument #1: expected boolean, got integer"},
    {"return a:Echo('h\\0i'):len()", "3", nullptr},
    {"return a:Echo(12)", nullptr, "Animal.Echo: argument #1: expected string, got integer"},
    {"return tostring(a:Offset(Vector3(1, 2, 3)))", "(1.00, 2.00, 3.00)", nullptr},
    {"return tostring(a:Offset(Vector2(1, 2)))", "(1.00, 2.00, 0.00)", nullptr},  // Vector2 widens
    {"return a:Offset(Color(1, 2, 3))", nullptr, "Animal.Offset: argument #1: expected Vector3, got Color"},
    {"return a:Offset()", nullptr, "Animal.Offset: argument #1: expected Vector3, got no value"},
    {"return a:NameOf(d)", "", nullptr},  // derived class accepted; the dog has no name
    {"return a:NameOf(nil)", "none", nullptr},
    {"return a:NameOf(rock)", nullptr, "Animal.NameOf: argument #1: expected Animal, got Rock"},
    {"return a:NameOf('x')", nullptr, "Animal.NameOf: argument #1: expected Animal, got string"},
    {"return a:Tint(Vector3(1, 2, 3))", nullptr, "Animal.Tint: argument #1: expected Color, got Vector3"},
    {"return a:Scaled(4)", "4", nullptr},  // optional argument missing
    {"return a:Scaled(4, nil)", "4", nullptr},
    {"return a:Scaled(4, 3)", "12", nullptr},
    {"return a:Scaled(4, 'x')", nullptr, "Animal.Scaled: argument #2: expected integer, got string"},
    {"return a:Self() == a", "true", nullptr},
    {"return a.Sum(1, 2)", nullptr, "Animal.Sum: called on integer (use obj:Sum(...))"},
    {"return a.Sum(rock, 1, 2)", nullptr, "Animal.Sum: called on a Rock, which is not a Animal"},
    {"return Animal.Sum(a, 1, 2)", "3", nullptr},  // instance methods through the class table
    {"return Animal.Kingdom()", "Animalia", nullptr},
    {"return Dog.Kingdom()", "Animalia", nullptr},  // statics are inherited
    {"return Velodar.Tools.Twice(21)", "42", nullptr},
    {"return Velodar.Tools.Twice('x')", nullptr, "Velodar.Tools.Twice: argument #1: expected integer, got string"},
};

TEST_F(LuaCall, ConvertsArgumentsOrNamesTheBadOne) {
    for (const ConversionCase& c : kConversions) {
        SCOPED_TRACE(c.code);
        if (c.error) {
            std::string message = ErrorOf(c.code);
            EXPECT_NE(message.find(c.error), std::string::npos) << message;
            EXPECT_EQ(message.rfind("test:1: ", 0), 0u) << "the error points at the caller: " << message;
        } else {
            std::string code = std::string("return tostring((function() ") + c.code + " end)())";
            EXPECT_EQ(Run(code).AsString(), c.result);
        }
    }
}

TEST_F(LuaCall, ResolvesOverloadsByCountAndKind) {
    EXPECT_EQ(Run("return a:Pick()").AsString(), "none");
    EXPECT_EQ(Run("return a:Pick(1)").AsString(), "int");
    EXPECT_EQ(Run("return a:Pick('s')").AsString(), "string");
    EXPECT_EQ(Run("return a:Pick(1, 2)").AsString(), "int,int");
    EXPECT_EQ(Run("return a:Pick(1.0)").AsString(), "int");
    EXPECT_EQ(Run("return a:Mix('s', true)").AsString(), "string,bool");
    EXPECT_NE(ErrorOf("return a:Mix('s')").find("no overload takes (string)"), std::string::npos);
    std::string message = ErrorOf("return a:Mix(true)");
    EXPECT_NE(message.find("Animal.Mix: no overload takes (boolean)"), std::string::npos) << message;
    EXPECT_NE(message.find("(string, boolean)"), std::string::npos) << "lists the overloads: " << message;
}

// Guards against an exception escaping through Lua frames, or C++ locals of the failed call
// leaking (the sanitizer build checks the leak).
TEST_F(LuaCall, CppExceptionBecomesLuaErrorAndLuaCanCatchIt) {
    Value r = Run(R"(
        local ok, err = pcall(function() a:Explode("kaboom") end)
        return tostring(ok) .. " " .. err)");
    EXPECT_EQ(r.AsString(), "false test:2: Animal.Explode: kaboom");
    EXPECT_EQ(ErrorOf("a:Explode('again')"), "test:1: Animal.Explode: again");
}

// A Lua error inside a callback that a bound call runs unwinds the C++ frames as an exception
// and reaches the outer Lua code with its original message.
TEST_F(LuaCall, LuaErrorInNestedCallbackKeepsItsMessage) {
    Value r = Run(R"(
        local ok, err = pcall(function()
            return a:Relay(function(v) error("inner " .. v) end, "fails")
        end)
        return err)");
    EXPECT_EQ(r.AsString(), "test:3: inner fails");
    EXPECT_EQ(Run("return a:Relay(function(v) return v * 2 end, 21)").AsInt(), 42);
}

TEST_F(LuaCall, SameFunctionTwiceGivesEqualCallbacks) {
    Run(R"(
        function f(v) last = v end
        function g(v) other = v end
        a:AddListener(f)
        a:AddListener(f)   -- duplicate: refused by the equality check
        a:AddListener(g)
    )");
    EXPECT_EQ(a.ListenerCount(), 2u);
    a.Fire(Value(5));
    EXPECT_EQ(env->Get("last").AsInt(), 5);
    EXPECT_EQ(env->Get("other").AsInt(), 5);

    // Two handles of one function, taken separately from the global table.
    Run("function h() end");
    auto h1 = env->Get("h").AsFunction();
    auto h2 = env->Get("h").AsFunction();
    ASSERT_TRUE(h1 && h2);
    EXPECT_NE(h1.get(), h2.get());
    EXPECT_TRUE(Delegate<>::FromScript(h1) == Delegate<>::FromScript(h2));
    EXPECT_TRUE(Delegate<std::string>::FromScript(h1) == Delegate<std::string>::FromScript(h2));
    EXPECT_FALSE(Delegate<>::FromScript(h1) == Delegate<>::FromScript(env->Get("print").AsFunction()));

    EXPECT_EQ(Run("return a:ListenerCount()").AsInt(), 2);
    Run("a:RemoveListener(g)");
    EXPECT_EQ(a.ListenerCount(), 1u);
}

TEST_F(LuaCall, TypedCallbacksConvertTheirArguments) {
    Run("function onThree(a, b, c) got = a .. '|' .. tostring(b) .. '|' .. tostring(c) end");
    auto cb = Delegate<std::string, float, Animal*>::FromScript(env->Get("onThree").AsFunction());
    cb("x", 2.5f, &a);
    EXPECT_EQ(env->Get("got").AsString(), "x|2.5|Rex (Animal)");
}

TEST_F(LuaCall, LuaErrorInCallbackCalledByHostThrowsLuaError) {
    Run("function bad() local t = nil; return t.x end");
    auto cb = Delegate<>::FromScript(env->Get("bad").AsFunction());
    try {
        cb();
        FAIL() << "no error";
    } catch (const LuaError& e) {
        EXPECT_EQ(e.ChunkName(), "test");
        EXPECT_NE(std::string(e.what()).find("test:1: attempt to index a nil value"), std::string::npos) << e.what();
        EXPECT_NE(e.Traceback().find("stack traceback"), std::string::npos);
    }
}

// Bound calls and callbacks made from inside a coroutine use the coroutine's stack for the
// call and the main stack for the callback; both must come back balanced.
TEST_F(LuaCall, WorksInsideCoroutines) {
    Value r = Run(R"(
        local co = coroutine.wrap(function(x)
            local y = coroutine.yield(a:Sum(x, 1))
            return a:Relay(function(v) return v .. "!" end, y) .. " " .. tostring(a:Self() == a)
        end)
        local first = co(1)
        return first .. " " .. co("back"))");
    EXPECT_EQ(r.AsString(), "2 back! true");
    // Yielding through a callback the host called cannot work; it fails as an error.
    std::string message = ErrorOf(R"(
        local co = coroutine.wrap(function() a:Relay(function() coroutine.yield() end, 0) end)
        co())");
    EXPECT_NE(message.find("yield"), std::string::npos) << message;
}

// More method groups than the trampoline pool holds: the rest are pushed as closures and
// behave the same.
TEST_F(LuaCall, MethodsBeyondTheTrampolinePool) {
    constexpr size_t kCount = LuaMethodBinding::kTrampolines + 16;
    static const bool registered = [] {
        auto b = TypeRegistry::Get().Static("Many");
        for (size_t i = 0; i < kCount; ++i) b.StaticMethod(("F" + std::to_string(i)).c_str(), [](int v) { return v + 1; });
        return true;
    }();
    ASSERT_TRUE(registered);
    env->Set("N", Value(static_cast<int64_t>(kCount)));
    EXPECT_EQ(Run("local s = 0 for i = 0, N - 1 do s = s + Many['F' .. i](i) end return s").AsInt(),
              static_cast<int64_t>(kCount * (kCount + 1) / 2));
    std::string last = "F" + std::to_string(kCount - 1);
    EXPECT_EQ(ErrorOf("return Many." + last + "('x')"), "test:1: Many." + last + ": argument #1: expected integer, got string");
    EXPECT_TRUE(Run("return Many." + last + " == Many." + last).AsBool());
}

}  // namespace
}  // namespace sprout_test

namespace sprout_test {

// pairs() over a class table lists its declared static members (methods as functions, static
// fields with their values) and what scripts added, each once.
TEST_F(LuaTest, PairsOverAStaticClassListsItsMembers) {
    Run("Velodar.Tools.Extra = 7");
    Value listed = Run(R"(
        local names, n = {}, 0
        for k, v in pairs(Velodar.Tools) do names[#names + 1] = k .. "=" .. type(v); n = n + 1 end
        table.sort(names)
        return table.concat(names, ",") .. ";" .. n)");
    EXPECT_EQ(listed.AsString(), "Extra=number,Twice=function,used=number;3");
    // A listed function is the callable member.
    EXPECT_EQ(Run("for k, v in pairs(Velodar.Tools) do if k == 'Twice' then return v(4) end end").AsInt(), 8);
}

}  // namespace sprout_test

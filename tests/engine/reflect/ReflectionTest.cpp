// Reflected calls through Values: overloads, optional arguments and readable errors.
#include <gtest/gtest.h>

#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

using namespace engine;

namespace {

// Add is registered three times under one name, so a single method group holds all three
// overloads. Say is the only method that writes state, and the tests read its result back from
// last.
class Calc : public Object {
    SPROUT_OBJECT(Calc, Object)
public:
    std::string last;
    // The Calc pointer that opens a lambda is the receiver and takes no script argument.
    // Optional{1} lets the last argument be left out, so Say accepts one or two values.
    static void Reflect(TypeBuilder<Calc>& t) {
        t.Base<Object>()
            .Method("Add", [](Calc*, int a, int b) { return a + b; })
            .Method("Add", [](Calc*, std::string a, std::string b) { return a + b; })
            .Method("Add", [](Calc*, int a) { return a + 100; })
            .Method("Say", [](Calc* c, std::string s, bool loud) { c->last = loud ? s + "!" : s; }, Optional{1})
            .StaticMethod("Twice", [](double d) { return d * 2; });
    }
};

TEST(ReflectionTest, OverloadsByCountAndKind) {
    RegisterCoreTypes(TypeRegistry::Get());
    TypeRegistry::Get().Register<Calc>();
    Calc c;
    const MethodGroup* add = TypeOf<Calc>()->FindMethod("Add");
    ASSERT_TRUE(add);
    struct Case {
        std::vector<Value> args;
        Value want;
    } cases[] = {
        {{1, 2}, 3},
        {{Value("a"), Value("b")}, Value("ab")},
        {{5}, 105},
        {{2.0, 3.0}, 5},  // integral numbers count as integers
    };
    // The argument count narrows the choice first: {5} can only reach the one-argument Add and
    // gives 105. With two arguments the kinds decide between int and string.
    for (auto& k : cases) EXPECT_EQ(InvokeMethod(*add, &c, k.args), k.want) << k.args.size();
    // One string and one integer fit neither two-argument overload, so the call throws instead of
    // turning 1 into text.
    EXPECT_THROW(InvokeMethod(*add, &c, std::vector<Value>{Value("a"), Value(1)}), std::runtime_error);
}

TEST(ReflectionTest, OptionalArgumentsAndErrorsNameTheArgument) {
    RegisterCoreTypes(TypeRegistry::Get());
    TypeRegistry::Get().Register<Calc>();
    Calc c;
    const MethodGroup* say = TypeOf<Calc>()->FindMethod("Say");
    // The omitted loud arrives as false, so no "!" is appended.
    InvokeMethod(*say, &c, std::vector<Value>{Value("hi")});
    EXPECT_EQ(c.last, "hi");
    InvokeMethod(*say, &c, std::vector<Value>{Value("hi"), Value(true)});
    EXPECT_EQ(c.last, "hi!");
    try {
        InvokeMethod(*say, &c, std::vector<Value>{Value(3)});
        FAIL();
    } catch (const std::runtime_error& e) {
        // Argument numbers in messages start at 1 and leave out the receiver.
        EXPECT_STREQ(e.what(), "Say: argument #1: expected string, got integer");
    }
    EXPECT_THROW(InvokeMethod(*say, &c, {}), std::runtime_error);  // missing required argument
    const MethodGroup* twice = TypeOf<Calc>()->FindStaticMethod("Twice");
    // A static method needs no receiver, hence nullptr. The integer 2 is accepted for the double
    // parameter.
    EXPECT_EQ(InvokeMethod(*twice, nullptr, std::vector<Value>{Value(2)}), Value(4.0));
}

TEST(ReflectionTest, DelegatesFromOneFunctionCompareEqual) {
    // Equality follows the wrapped function object: a and b share fn, while c holds a callable of
    // its own.
    auto fn = std::make_shared<NativeFunction>([](std::span<const Value>) { return Value(); });
    auto a = Delegate<Value>::FromScript(fn);
    auto b = Delegate<Value>::FromScript(fn);
    Delegate<Value> c([](Value) {});
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    int calls = 0;
    Delegate<int, std::string> typed([&](int n, std::string s) { calls += n + static_cast<int>(s.size()); });
    // The Values are converted to int and std::string on the way in, so calls becomes 2 + 3 = 5.
    typed.AsFunction()->Call(std::vector<Value>{Value(2), Value("abc")});
    EXPECT_EQ(calls, 5);
}

}  // namespace

// Values crossing between C++ and Lua.
#include "LuaTestFixture.h"

namespace sprout_test {
namespace {

using LuaValues = LuaTest;

TEST_F(LuaValues, ConvertsBothWays) {
    Animal a;
    auto owned = std::make_shared<Animal>("Owned");
    env->Set("list", Value(ValueList{Value(1), Value("two"), Value(3.5), Value(ValueList{Value(true)})}));
    env->Set("map", Value(ValueMap{{"name", Value("n")}, {"pos", Value(Vector2{1, 2})}}));
    env->Set("obj", Value(&a));
    env->Set("own", Value(owned));
    env->Set("big", Value(int64_t{1} << 62));
    EXPECT_TRUE(Run(R"(
        return #list == 4 and list[1] == 1 and math.type(list[1]) == "integer" and list[2] == "two"
           and list[3] == 3.5 and list[4][1] == true
           and map.name == "n" and map.pos.y == 2
           and obj:Sum(1, 1) == 2 and own.name == "Owned" and big == 1 << 62
    )").AsBool());

    EXPECT_EQ(Run("return 7").Kind(), ValueKind::Integer);
    EXPECT_EQ(Run("return 7.5").Kind(), ValueKind::Number);
    EXPECT_EQ(Run("return 'x'").Kind(), ValueKind::String);
    EXPECT_EQ(Run("return {}").Kind(), ValueKind::Table);
    EXPECT_EQ(Run("return print").Kind(), ValueKind::Function);
    EXPECT_EQ(Run("return Quaternion.identity").Kind(), ValueKind::Quaternion);
    EXPECT_EQ(Run("return Rect(1, 2, 3, 4)").Kind(), ValueKind::Rect);
    EXPECT_EQ(Run("return coroutine.create(print)").Kind(), ValueKind::Nil);
    EXPECT_EQ(*Run("return Vector3(1, 2, 3)").Get<Vector3>(), (Vector3{1, 2, 3}));
    EXPECT_EQ(Run("return obj").AsObject(), &a);
}

TEST_F(LuaValues, NativeFunctionIsCallableAndKeepsItsIdentity) {
    auto fn = std::make_shared<NativeFunction>([](std::span<const Value> args) {
        int64_t sum = 0;
        for (const Value& v : args) sum += v.AsInt();
        return Value(sum);
    });
    env->Set("add", Value(std::shared_ptr<ScriptFunction>(fn)));
    EXPECT_EQ(Run("return add(1, 2, 3)").AsInt(), 6);
    Run("again = add");
    auto back = env->Get("again").AsFunction();
    EXPECT_EQ(back.get(), fn.get());

    auto thrower = std::make_shared<NativeFunction>([](std::span<const Value>) -> Value { throw std::runtime_error("nope"); });
    env->Set("thrower", Value(std::shared_ptr<ScriptFunction>(thrower)));
    EXPECT_EQ(ErrorOf("thrower()"), "test:1: callback: nope");
}

TEST_F(LuaValues, ValueTypesAreCopied) {
    Animal a;
    env->Set("a", Value(&a));
    Run(R"(
        local p = Vector3(1, 2, 3)
        a.position = p
        p.x = 100                 -- the object holds its own copy
        local q = a.position
        q.y = 100                 -- and hands out copies
    )");
    EXPECT_EQ(a.position, (Vector3{1, 2, 3}));
}

}  // namespace
}  // namespace sprout_test

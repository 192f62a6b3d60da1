// Engine objects in Lua: members, inheritance, destroyed objects, identity and ownership.
#include "LuaTestFixture.h"

namespace sprout_test {
namespace {

// Not registered: pushed with the plain object metatable.
class Loose : public Object {};

// The engine objects are members of the fixture, so each test starts with a fresh "Rex" and an
// unnamed dog. The base SetUp has to run first because env is used straight after it.
class LuaObjects : public LuaTest {
protected:
    void SetUp() override {
        LuaTest::SetUp();
        a.SetName("Rex");
        env->Set("a", Value(&a));
        env->Set("d", Value(&dog));
    }
    Animal a;
    Dog dog;
};

TEST_F(LuaObjects, ReadsAndWritesFieldsAndProperties) {
    Run(R"(
        a.legs = 3
        a.weight = 2.25
        a.sound = "moo"
        a.position = Vector3(1, 2, 3)
        a.name = "Bessie"
        a.age = -4          -- the setter clamps
    )");
    EXPECT_EQ(a.legs, 3);
    EXPECT_FLOAT_EQ(a.weight, 2.25f);
    EXPECT_EQ(a.sound, "moo");
    EXPECT_EQ(a.position, (Vector3{1, 2, 3}));
    EXPECT_EQ(a.GetName(), "Bessie");
    EXPECT_EQ(a.GetAge(), 0);
    // legs was just set to 3, so a sum of 10 means id reads as 7. The sum also shows that both
    // arrive in Lua as integers.
    EXPECT_EQ(Run("return a.legs + a.id").AsInt(), 10);
    EXPECT_EQ(Run("return a.kind").AsString(), "Animal");
    // Reading an unknown member gives nil, while assigning to one raises an error, as the a.wings
    // case in the next test shows. An integer key also reads as nil.
    EXPECT_TRUE(Run("return a.noSuchMember").IsNil());
    EXPECT_EQ(Run("return a[1]").Kind(), ValueKind::Nil);
}

TEST_F(LuaObjects, RefusesBadAssignments) {
    struct Case {
        const char* code;
        const char* error;
    };
    const Case cases[] = {
        {"a.id = 1", "test:1: Animal.id: is read-only"},
        {"a.kind = 'x'", "test:1: Animal.kind: is read-only"},
        {"a.wings = 2", "test:1: Animal.wings: no such member"},
        {"a.Speak = 1", "test:1: Animal.Speak: is a method and cannot be assigned"},
        {"a.legs = 'many'", "test:1: Animal.legs: expected integer, got string"},
        {"a.position = 5", "test:1: Animal.position: expected Vector3, got integer"},
        {"Animal.alive = 1", "test:1: Animal.alive: is read-only"},
        {"Animal.population = {}", "test:1: Animal.population: expected integer, got table"},
    };
    // The whole message is compared, not a fragment, so the chunk name, line, class and member are
    // all pinned.
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.code), c.error);
    // The refused a.legs = 'many' must leave the field at its starting value of 4, with no partial
    // write.
    EXPECT_EQ(a.legs, 4);
}

TEST_F(LuaObjects, DerivedClassesSeeBaseMembersAndOverride) {
    EXPECT_EQ(Run("return d.legs").AsInt(), 4);
    EXPECT_EQ(Run("return d.tricks").AsInt(), 2);
    EXPECT_EQ(Run("return d:Speak()").AsString(), "Woof!");
    EXPECT_EQ(Run("return d:Describe(2)").AsString(), "woofwoof");
    EXPECT_EQ(Run("return d:Fetch('ball')").AsString(), "fetched ball");
    EXPECT_EQ(Run("return a:Speak()").AsString(), "...");
    // Lookup follows the object's own class: Fetch belongs to Dog, so a plain Animal reads it as
    // nil.
    EXPECT_TRUE(Run("return a.Fetch").IsNil());
    // A derived method called with a base object: refused, not cast.
    std::string message = ErrorOf("return d.Fetch(a, 'x')");
    // The dot call takes the function from d but passes a as the object, so the type check has to
    // happen in the call itself, not in the member lookup.
    EXPECT_NE(message.find("Dog.Fetch: called on a Animal, which is not a Dog"), std::string::npos) << message;
}

// Guards against use-after-free through a handle Lua kept.
TEST_F(LuaObjects, DestroyedObjectRaisesOnEveryUse) {
    // Held by a unique_ptr so that the test chooses the moment of destruction, after Lua has
    // stored two references, g and kept.
    auto gone = std::make_unique<Animal>("Ghost");
    env->Set("g", Value(gone.get()));
    Run("kept = g");
    gone.reset();
    struct Case {
        const char* code;
        const char* error;
    };
    // Even an unknown member raises here, where a live object would give nil, so the destroyed
    // check takes precedence over the missing-member result.
    const Case cases[] = {
        {"return g.legs", "test:1: Animal.legs: Animal was destroyed"},
        {"return g.unknown", "test:1: Animal.unknown: Animal was destroyed"},
        {"g.legs = 2", "test:1: Animal.legs: Animal was destroyed"},
        {"return g:Speak()", "test:1: Animal.Speak: Animal was destroyed"},
        {"return Animal.Speak(kept)", "test:1: Animal.Speak: Animal was destroyed"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.code), c.error);
    EXPECT_TRUE(Run("return IsNull(g)").AsBool());
    EXPECT_TRUE(Run("return IsNull(nil)").AsBool());
    EXPECT_TRUE(Run("return IsNull()").AsBool());
    EXPECT_FALSE(Run("return IsNull(a)").AsBool());
    // Only nil, a missing argument and a destroyed object count as null; the number 0 does not.
    EXPECT_FALSE(Run("return IsNull(0)").AsBool());
    EXPECT_EQ(Run("return tostring(g)").AsString(), "destroyed (Animal)");
    EXPECT_EQ(Run("return a:NameOf(g)").AsString(), "none");  // as an argument it reads as nil
    // Lua still holds the userdata in g, but the host reads it back as nil instead of a dangling
    // pointer.
    EXPECT_TRUE(env->Get("g").IsNil());
}

TEST_F(LuaObjects, SameObjectIsSameUserdata) {
    Animal b;
    env->Set("b", Value(&b));
    env->Set("a2", Value(&a));
    // Three writes leave two keys: t[a2] overwrites t[a], so n is 2 and t[a] is "second". rawequal
    // skips any __eq metamethod, so it passes only if both globals hold the very same userdata.
    EXPECT_TRUE(Run(R"(
        local t = {}
        t[a] = "first"
        t[a2] = "second"    -- same object: same key
        t[b] = "other"
        local n = 0
        for _ in pairs(t) do n = n + 1 end
        return rawequal(a, a2) and a == a:Self() and a ~= b and n == 2 and t[a] == "second"
    )").AsBool());
    EXPECT_EQ(Run("return tostring(a)").AsString(), "Rex (Animal)");
}

TEST_F(LuaObjects, ObjectsMadeByLuaLiveWhileLuaHoldsThem) {
    // The counter is static and shared with other live animals, so the checks compare against a
    // starting value instead of fixed numbers.
    int before = Animal::alive;
    Run(R"(
        pet = Animal.New("Bo")
        pup = Dog.New()
        collectgarbage("collect")
    )");
    EXPECT_EQ(Animal::alive, before + 2);
    EXPECT_EQ(Run("return pet.name .. ' ' .. pup:Speak() .. ' ' .. pup:Fetch('x')").AsString(), "Bo Woof! fetched x");
    EXPECT_EQ(Run("return Animal.alive").AsInt(), before + 2);
    // This reference keeps the pet alive after its global is cleared, so the collection below
    // removes only the pup. Resetting held then destroys the pet at once, without another
    // collection.
    Value held = env->Get("pet");  // a Value taken from Lua shares ownership
    Run("pet = nil; pup = nil; collectgarbage('collect'); collectgarbage('collect')");
    EXPECT_EQ(Animal::alive, before + 1);
    held = Value{};
    EXPECT_EQ(Animal::alive, before);
}

TEST_F(LuaObjects, UnregisteredClassIsStillAnObject) {
    Loose loose;
    loose.SetName("free");
    env->Set("l", Value(&loose));
    // The text and the error below name Object, not Loose, because the class has no registration
    // of its own.
    EXPECT_EQ(Run("return tostring(l)").AsString(), "free (Object)");
    EXPECT_TRUE(Run("return l.anything == nil and not IsNull(l)").AsBool());
    EXPECT_EQ(ErrorOf("l.x = 1"), "test:1: Object.x: no such member");
}

TEST_F(LuaObjects, StaticMembersAndEnumsAsGlobals) {
    // Set from C++ first because statics keep their value between tests. The script's increment to
    // 4 must then show in the C++ variable itself.
    Animal::population = 3;
    EXPECT_EQ(Run("Animal.population = Animal.population + 1; return Animal.population").AsInt(), 4);
    EXPECT_EQ(Animal::population, 4);
    EXPECT_EQ(Run("Velodar.Tools.used = 9; return Velodar.Tools.used").AsInt(), 9);
    EXPECT_TRUE(Run("return type(Velodar) == 'table' and type(Velodar.Tools) == 'table'").AsBool());
    EXPECT_EQ(Run("return Mood.Happy + Mood.Sad + Mood.Sleepy").AsInt(), 6);
    // Scripts may add their own entries to a class table.
    EXPECT_EQ(Run("function Animal.Helper() return 'mine' end; return Animal.Helper()").AsString(), "mine");
}

// Types registered after the environment was made appear at the next chunk.
TEST_F(LuaObjects, PicksUpTypesRegisteredLater) {
    // This chunk runs before the registration, which proves the environment was already in use
    // without the type. The dotted name then appears as a table Late holding Comer.
    EXPECT_TRUE(Run("return Late == nil").AsBool());
    TypeRegistry::Get().Static("Late.Comer").StaticMethod("Hello", [] { return std::string("hi"); });
    EXPECT_EQ(Run("return Late.Comer.Hello()").AsString(), "hi");
}

}  // namespace
}  // namespace sprout_test

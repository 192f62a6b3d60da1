#pragma once
// Small registered classes the binding tests run against.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/Delegate.h"
#include "engine/reflect/TypeRegistry.h"

namespace sprout_test {

using namespace engine;

class Animal : public Object {
    SPROUT_OBJECT(Animal, Object)
public:
    Animal() { ++alive; }
    explicit Animal(std::string n) : Animal() { SetName(std::move(n)); }
    ~Animal() override { --alive; }

    int legs = 4;
    float weight = 1.5f;
    std::string sound = "...";
    Vector3 position;
    const int id = 7;  // read-only field

    virtual std::string Speak() { return sound; }
    std::string Describe(int times) const;  // sound repeated
    int Sum(int a, int b) { return a + b; }
    double Half(double v) { return v / 2; }
    bool Not(bool b) { return !b; }
    std::string Echo(std::string s) { return s; }
    Vector3 Offset(Vector3 by) const { return position + by; }
    std::string NameOf(Animal* other) { return other ? other->GetName() : "none"; }
    Animal* Self() { return this; }
    int8_t Small(int8_t v) { return v; }
    Color Tint(Color c) { return c; }

    // Overloads by count and by kind.
    std::string Pick() { return "none"; }
    std::string Pick(int) { return "int"; }
    std::string Pick(std::string) { return "string"; }
    std::string Pick(int, int) { return "int,int"; }
    // Overloads without a nullary one, so some arguments fit none.
    std::string Mix(int) { return "int"; }
    std::string Mix(std::string, bool) { return "string,bool"; }

    // Optional trailing argument.
    int Scaled(int v, int factor) { return v * (factor == 0 ? 1 : factor); }

    // Failure inside a bound call.
    void Explode(std::string why);
    // Calls a callback; Lua errors inside it cross back into Lua.
    Value Relay(Delegate<Value> cb, Value v);

    // Callbacks kept for identity checks.
    void AddListener(Delegate<Value> cb);
    bool RemoveListener(Delegate<Value> cb);
    void Fire(Value v);
    size_t ListenerCount() const { return listeners.size(); }
    std::vector<Delegate<Value>> listeners;

    int GetAge() const { return age_; }
    void SetAge(int a) { age_ = a < 0 ? 0 : a; }

    static std::string Kingdom() { return "Animalia"; }
    static inline int population = 0;
    static inline int alive = 0;

    static void Reflect(TypeBuilder<Animal>& t);

private:
    int age_ = 1;
};

class Dog : public Animal {
    SPROUT_OBJECT(Dog, Animal)
public:
    Dog() { sound = "woof"; }
    std::string Speak() override { return "Woof!"; }
    std::string Fetch(std::string what) { return "fetched " + what; }
    int tricks = 2;
    static void Reflect(TypeBuilder<Dog>& t);
};

// A class that is not related to Animal.
class Rock : public Object {
    SPROUT_OBJECT(Rock, Object)
public:
    static void Reflect(TypeBuilder<Rock>& t);
};

// Registers the classes above, a static class "Velodar.Tools", and an enum "Mood"; once per process.
void RegisterTestTypes();

}  // namespace sprout_test

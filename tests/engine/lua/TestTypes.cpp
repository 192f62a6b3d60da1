#include "TestTypes.h"

namespace sprout_test {

std::string Animal::Describe(int times) const {
    std::string out;
    for (int i = 0; i < times && i < 100; ++i) out += sound;
    return out;
}

void Animal::Explode(std::string why) {
    std::string local = "a heap string that must be freed: " + why + std::string(64, '!');
    throw std::runtime_error(why);
}

Value Animal::Relay(Delegate<Value> cb, Value v) {
    std::vector<int> frame(32, 1);  // a C++ local that must be destroyed when the callback fails
    Value out;
    if (cb) {
        auto fn = cb.Script();
        out = fn ? fn->Call(std::span<const Value>(&v, 1)) : Value{};
    }
    return out;
}

void Animal::AddListener(Delegate<Value> cb) {
    for (auto& l : listeners)
        if (l == cb) return;
    listeners.push_back(std::move(cb));
}

bool Animal::RemoveListener(Delegate<Value> cb) {
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        if (*it == cb) {
            listeners.erase(it);
            return true;
        }
    }
    return false;
}

void Animal::Fire(Value v) {
    auto copy = listeners;
    for (auto& l : copy) l(v);
}

void Animal::Reflect(TypeBuilder<Animal>& t) {
    t.Field("legs", &Animal::legs)
        .Field("weight", &Animal::weight)
        .Field("sound", &Animal::sound)
        .Field("position", &Animal::position)
        .Field("id", &Animal::id)
        .Property("name", &Animal::GetName, [](Animal* a, std::string n) { a->SetName(std::move(n)); })
        .Property("age", &Animal::GetAge, &Animal::SetAge)
        .Property("kind", [](Animal* a) { return std::string(a->ClassName()); })
        .Method("Speak", &Animal::Speak)
        .Method("Describe", &Animal::Describe)
        .Method("Sum", &Animal::Sum)
        .Method("Half", &Animal::Half)
        .Method("Not", &Animal::Not)
        .Method("Echo", &Animal::Echo)
        .Method("Offset", &Animal::Offset)
        .Method("NameOf", &Animal::NameOf)
        .Method("Self", &Animal::Self)
        .Method("Small", &Animal::Small)
        .Method("Tint", &Animal::Tint)
        .Method("Pick", static_cast<std::string (Animal::*)()>(&Animal::Pick))
        .Method("Pick", static_cast<std::string (Animal::*)(int)>(&Animal::Pick))
        .Method("Pick", static_cast<std::string (Animal::*)(std::string)>(&Animal::Pick))
        .Method("Pick", static_cast<std::string (Animal::*)(int, int)>(&Animal::Pick))
        .Method("Mix", static_cast<std::string (Animal::*)(int)>(&Animal::Mix))
        .Method("Mix", static_cast<std::string (Animal::*)(std::string, bool)>(&Animal::Mix))
        .Method("Scaled", &Animal::Scaled, Optional{1})
        .Method("Explode", &Animal::Explode)
        .Method("Relay", &Animal::Relay)
        .Method("AddListener", &Animal::AddListener)
        .Method("RemoveListener", &Animal::RemoveListener)
        .Method("Fire", &Animal::Fire)
        .Method("ListenerCount", [](Animal* a) { return static_cast<int64_t>(a->ListenerCount()); })
        .StaticMethod("Kingdom", &Animal::Kingdom)
        .StaticField("population", &Animal::population)
        .StaticProperty("alive", [] { return Animal::alive; })
        .Constructor<std::string>();
}

void Dog::Reflect(TypeBuilder<Dog>& t) {
    t.Base<Animal>()
        .Field("tricks", &Dog::tricks)
        .Method("Speak", &Dog::Speak)
        .Method("Fetch", &Dog::Fetch)
        .StaticMethod("New", [] { return std::make_shared<Dog>(); });
}

void Rock::Reflect(TypeBuilder<Rock>& t) { t.Method("Weight", [](Rock*) { return 100; }); }

namespace {
int g_toolsUsed = 0;
}

void RegisterTestTypes() {
    static bool done = [] {
        TypeRegistry& r = TypeRegistry::Get();
        r.Register<Animal>();
        r.Register<Dog>();
        r.Register<Rock>();
        r.Static("Velodar.Tools")
            .StaticMethod("Twice", [](int v) { return v * 2; })
            .StaticProperty("used", [] { return g_toolsUsed; }, [](int v) { g_toolsUsed = v; });
        r.Enum("Mood", {{"Happy", 0}, {"Sad", 1}, {"Sleepy", 5}});
        return true;
    }();
    (void)done;
}

}  // namespace sprout_test

#pragma once
// One binding of the injection pass: a name and the placement handle it binds.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Injection : public engine::Object {
    SPROUT_OBJECT(Injection, engine::Object)
public:
    Injection() = default;
    Injection(std::string nm, engine::Object* obj) : name(std::move(nm)), value(obj) {}

    std::string name;
    engine::Ref<engine::Object> value;

    static void Reflect(engine::TypeBuilder<Injection>& t);
};

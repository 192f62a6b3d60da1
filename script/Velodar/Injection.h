#pragma once
// One name -> node pair of a Velodar.LuaBehaviour, set in the scene.
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Velodar {

class Injection : public engine::Object {
    SPROUT_OBJECT(Injection, engine::Object)
public:
    Injection() = default;
    Injection(std::string nm, engine::Node* node) : name(std::move(nm)), value(node) {}

    std::string name;
    engine::Ref<engine::Node> value;

    static void Reflect(engine::TypeBuilder<Injection>& t);
};

}  // namespace Velodar

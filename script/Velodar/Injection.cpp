/*
 * Exposes the pair's fields to reflection, with a static "New" through which a script can create
 * an entry itself.
 */
#include "script/Velodar/Injection.h"

#include "engine/reflect/TypeBuilder.h"

namespace Velodar {

void Injection::Reflect(engine::TypeBuilder<Injection>& t) {
    t.Field("name", &Injection::name)
        .Field("value", &Injection::value)
        .StaticMethod("New", [](std::string nm, engine::Node* node) { return std::make_shared<Injection>(std::move(nm), node); });
}

}  // namespace Velodar

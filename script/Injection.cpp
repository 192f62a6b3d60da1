/*
 * Exposes the name and handle pair to reflection, with New building a shared instance from both
 * values.
 */
#include "script/Injection.h"

#include "engine/reflect/TypeBuilder.h"

void Injection::Reflect(engine::TypeBuilder<Injection>& t) {
    t.Field("name", &Injection::name)
        .Field("value", &Injection::value)
        .StaticMethod("New", [](std::string nm, engine::Object* obj) { return std::make_shared<Injection>(std::move(nm), obj); });
}

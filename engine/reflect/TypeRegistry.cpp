/*
 * Keeps one process-wide table of types by full name, plus a list in registration order.
 * Registering a name again returns the existing entry, so references handed out stay valid.
 */
#include "engine/reflect/TypeRegistry.h"

namespace engine {

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry* registry = new TypeRegistry();  // process lifetime
    return *registry;
}

TypeInfo& TypeRegistry::Add(std::string_view name, TypeKind kind) {
    auto it = types_.find(name);
    // The existing entry keeps its kind; the one passed is ignored.
    if (it != types_.end()) return *it->second;
    auto info = std::make_unique<TypeInfo>();
    info->name = std::string(name);
    // "A.B" gets the simple name "B"; a name without a dot is used whole.
    auto dot = name.rfind('.');
    info->simpleName = std::string(dot == std::string_view::npos ? name : name.substr(dot + 1));
    info->kind = kind;
    TypeInfo& ref = *info;
    types_.emplace(std::string(name), std::move(info));
    order_.push_back(&ref);
    ++version_;
    return ref;
}

TypeBuilder<Object> TypeRegistry::Static(std::string_view name) {
    TypeInfo& info = Add(name, TypeKind::StaticClass);
    return TypeBuilder<Object>(*this, info);
}

TypeInfo& TypeRegistry::Enum(std::string_view name, std::vector<std::pair<std::string, int64_t>> values) {
    TypeInfo& info = Add(name, TypeKind::Enum);
    // The first non-empty list of values stays.
    if (info.enumValues.empty()) info.enumValues = std::move(values);
    return info;
}

void TypeRegistry::Event(std::string_view name, std::string_view payload, std::string_view doc) {
    // The first declaration of an event wins.
    for (auto& e : events_)
        if (e.name == name) return;
    events_.push_back({std::string(name), std::string(payload), std::string(doc)});
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    if (it != types_.end()) return it->second.get();
    // Full names take precedence; among equal simple names, the type registered first is returned.
    for (auto* t : order_)
        if (t->simpleName == name) return t;
    return nullptr;
}

}  // namespace engine

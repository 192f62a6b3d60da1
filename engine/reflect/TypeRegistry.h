#pragma once
// The registry of reflected types. Filled by explicit registration calls at start-up, one
// function per layer (RegisterCoreTypes, ...). Registering a name twice keeps the first.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/TypeBuilder.h"

namespace engine {

class TypeRegistry {
public:
    static TypeRegistry& Get();

    // Registers class T under `name` and calls T::Reflect(builder) when T has one.
    template <class T>
    TypeInfo& Register(std::string_view name) {
        if (const TypeInfo* existing = TypeSlot<T>::type) return const_cast<TypeInfo&>(*existing);
        TypeInfo& info = Add(name, TypeKind::Class);
        TypeSlot<T>::type = &info;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info.create = [] { return std::unique_ptr<Object>(new T()); };
        }
        TypeBuilder<T> builder(*this, info);
        if constexpr (requires { T::Reflect(builder); }) T::Reflect(builder);
        return info;
    }
    template <class T>
    TypeInfo& Register() {
        return Register<T>(T::StaticClassName());
    }

    // A class with only static members (no instances), e.g. a facade.
    TypeBuilder<Object> Static(std::string_view name);

    // An enumeration: scripts see a table of name -> integer.
    TypeInfo& Enum(std::string_view name, std::vector<std::pair<std::string, int64_t>> values);

    // An event that the shell sends on the event bus or to scripts, for the reference.
    struct EventInfo {
        std::string name;
        std::string payload;  // what the handler receives ("" when nothing)
        std::string doc;
    };
    void Event(std::string_view name, std::string_view payload, std::string_view doc);
    const std::vector<EventInfo>& Events() const { return events_; }

    const TypeInfo* Find(std::string_view name) const;  // full name or simple name
    const std::vector<TypeInfo*>& All() const { return order_; }
    // Changes whenever a type is added; the script binding rebuilds what it cached.
    uint64_t Version() const { return version_; }

private:
    TypeInfo& Add(std::string_view name, TypeKind kind);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
    std::vector<TypeInfo*> order_;
    std::vector<EventInfo> events_;
    uint64_t version_ = 0;
};

template <class T>
const TypeInfo* TypeOf() {
    return TypeSlot<T>::type;
}

}  // namespace engine

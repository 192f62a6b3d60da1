#pragma once
// The typed messenger's one registry, shared by all arities: per event type, the listeners of
// one callback type chained in registration order. A change replaces the chain, so a broadcast
// that took the chain keeps seeing the listeners it started with.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "boot/TypeName.h"
#include "engine/reflect/Value.h"
#include "services/MessengerMode.h"
#include "services/StringMap.h"

class MessengerInternal {
public:
    class ListenerException : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
    class BroadcastException : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    struct Listeners {
        const void* type = nullptr;         // the callback type; nullptr while there is no listener
        std::string typeName;                // for messages
        std::shared_ptr<const void> chain;  // const std::vector<callback type>, never empty when set
    };

    static inline StringMap<Listeners> eventTable;
    static inline MessengerMode DEFAULT_MODE = MessengerMode::DONT_REQUIRE_LISTENER;

    // The entry listeners of `type` are added to (created empty when missing); raises
    // ListenerException when it holds listeners of another type.
    static Listeners& OnListenerAdding(std::string_view eventType, const void* type, std::string_view typeName);
    // The entry a listener of `type` is removed from; raises ListenerException when there is
    // none, when it is empty or when its listeners are of another type.
    static Listeners& OnListenerRemoving(std::string_view eventType, const void* type, std::string_view typeName);
    // Drops the event type (its last listener went).
    static void OnListenerRemoved(std::string_view eventType);
    // Raises BroadcastException in REQUIRE_LISTENER mode when the type has no entry.
    static void OnBroadcasting(std::string_view eventType, MessengerMode mode);
    static BroadcastException CreateBroadcastSignatureException(std::string_view eventType);
    // The entry of an event type, or nullptr.
    static const Listeners* Find(std::string_view eventType);
};

// Names of argument types in the messenger's messages ("int", "string", "Node", ...).
template <class T>
std::string MessengerTypeName() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, void>) return "void";
    else if constexpr (std::is_same_v<U, bool>) return "bool";
    else if constexpr (std::is_same_v<U, int>) return "int";
    else if constexpr (std::is_same_v<U, int64_t>) return "long";
    else if constexpr (std::is_same_v<U, float>) return "float";
    else if constexpr (std::is_same_v<U, double>) return "double";
    else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>) return "string";
    else if constexpr (std::is_same_v<U, engine::Value>) return "object";
    else if constexpr (std::is_pointer_v<U> && requires { std::remove_pointer_t<U>::StaticClassName(); })
        return std::remove_pointer_t<U>::StaticClassName();
    else return FullTypeName<U>();
}

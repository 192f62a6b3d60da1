/*
 * Turns plain method calls on a scene component into broadcasts on the typed messenger. The
 * argument decides which Messenger instantiation is used: none, std::string or double. The event
 * type and the argument come from the component's fields unless the caller passes them, and
 * Reflect publishes the overloads under their shared names.
 */
#include "services/MessengerBehaviour.h"

#include "engine/reflect/TypeBuilder.h"
#include "services/Messenger.h"

void MessengerBehaviour::Broadcast() { Messenger<>::Broadcast(eventType); }
void MessengerBehaviour::Broadcast(std::string arg) { Messenger<std::string>::Broadcast(eventType, std::move(arg)); }
void MessengerBehaviour::Broadcast(double arg) { Messenger<double>::Broadcast(eventType, arg); }
void MessengerBehaviour::BroadcastWithString() { Messenger<std::string>::Broadcast(eventType, stringArg); }
// The type passed replaces eventType for this one call and the field stays unchanged. With
// stringArg "hi", BroadcastWithString("b") sends "hi" under "b".
void MessengerBehaviour::BroadcastWithString(std::string type) { Messenger<std::string>::Broadcast(type, stringArg); }
void MessengerBehaviour::BroadcastWithString(std::string type, std::string arg) {
    Messenger<std::string>::Broadcast(type, std::move(arg));
}
void MessengerBehaviour::BroadcastWithDouble() { Messenger<double>::Broadcast(eventType, doubleArg); }

void MessengerBehaviour::Reflect(engine::TypeBuilder<MessengerBehaviour>& t) {
    using M = MessengerBehaviour;
    // The casts pick one overload each, because &M::Broadcast alone names three functions.
    t.Base<engine::Component>()
        .Field("eventType", &M::eventType)
        .Field("stringArg", &M::stringArg)
        .Field("doubleArg", &M::doubleArg)
        .Method("Broadcast", static_cast<void (M::*)()>(&M::Broadcast))
        .Method("Broadcast", static_cast<void (M::*)(std::string)>(&M::Broadcast))
        .Method("Broadcast", static_cast<void (M::*)(double)>(&M::Broadcast))
        .Method("BroadcastWithString", static_cast<void (M::*)()>(&M::BroadcastWithString))
        .Method("BroadcastWithString", static_cast<void (M::*)(std::string)>(&M::BroadcastWithString))
        .Method("BroadcastWithString", static_cast<void (M::*)(std::string, std::string)>(&M::BroadcastWithString))
        .Method("BroadcastWithDouble", &M::BroadcastWithDouble);
}

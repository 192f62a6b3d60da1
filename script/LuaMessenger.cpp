/*
 * Gives Lua scripts access to the typed Messenger event channels. Scripts cannot name a template
 * argument, so each supported payload (none, string, float, int) has its own set of functions, and
 * each forwards to the matching Messenger instantiation. Register publishes them under one script
 * name. Broadcaster and listener must agree on the payload type, as the type selects the Messenger
 * used.
 */
#include "script/LuaMessenger.h"

#include "engine/reflect/TypeRegistry.h"
#include "services/Messenger.h"

void LuaMessenger::Broadcast(std::string_view eventType) { Messenger<>::Broadcast(eventType); }
// The string form shares the plain name Broadcast; its listeners are added with
// AddListenerWithString.
void LuaMessenger::Broadcast(std::string_view eventType, std::string arg1) {
    Messenger<std::string>::Broadcast(eventType, std::move(arg1));
}
void LuaMessenger::BroadcastWithFloat(std::string_view eventType, float arg1) {
    Messenger<float>::Broadcast(eventType, arg1);
}
void LuaMessenger::BroadcastWithInt(std::string_view eventType, int arg1) { Messenger<int>::Broadcast(eventType, arg1); }

void LuaMessenger::AddListener(std::string_view eventType, engine::Delegate<> callback) {
    Messenger<>::AddListener(eventType, std::move(callback));
}
// Undoes AddListener only. A callback added through one of the typed functions must be removed
// through the function of the same type.
void LuaMessenger::RemoveListener(std::string_view eventType, const engine::Delegate<>& callback) {
    Messenger<>::RemoveListener(eventType, callback);
}
void LuaMessenger::AddListenerWithString(std::string_view eventType, engine::Delegate<std::string> callback) {
    Messenger<std::string>::AddListener(eventType, std::move(callback));
}
void LuaMessenger::RemoveListenerWithString(std::string_view eventType, const engine::Delegate<std::string>& callback) {
    Messenger<std::string>::RemoveListener(eventType, callback);
}
void LuaMessenger::AddListenerWithFloat(std::string_view eventType, engine::Delegate<float> callback) {
    Messenger<float>::AddListener(eventType, std::move(callback));
}
void LuaMessenger::RemoveListenerWithFloat(std::string_view eventType, const engine::Delegate<float>& callback) {
    Messenger<float>::RemoveListener(eventType, callback);
}
// A whole number sent with BroadcastWithFloat goes through Messenger<float>, not the
// Messenger<int> used here.
void LuaMessenger::AddListenerWithInt(std::string_view eventType, engine::Delegate<int> callback) {
    Messenger<int>::AddListener(eventType, std::move(callback));
}
void LuaMessenger::RemoveListenerWithInt(std::string_view eventType, const engine::Delegate<int>& callback) {
    Messenger<int>::RemoveListener(eventType, callback);
}

// Adding a payload type takes a broadcast, an add and a remove function above, plus an entry for
// each below.
void LuaMessenger::Register(engine::TypeRegistry& registry) {
    // Makes a repeated call harmless: once the name exists in this registry, nothing is registered
    // again.
    if (registry.Find("LuaMessenger")) return;
    using M = LuaMessenger;
    using engine::Delegate;
    // Broadcast is overloaded, so the casts choose which version each entry takes the address of.
    // The remove functions want a const reference to the delegate; their lambdas take it by value
    // and pass that on.
    registry.Static("LuaMessenger")
        .StaticMethod("Broadcast", static_cast<void (*)(std::string_view)>(&M::Broadcast))
        .StaticMethod("Broadcast", static_cast<void (*)(std::string_view, std::string)>(&M::Broadcast))
        .StaticMethod("BroadcastWithFloat", &M::BroadcastWithFloat)
        .StaticMethod("BroadcastWithInt", &M::BroadcastWithInt)
        .StaticMethod("AddListener", &M::AddListener)
        .StaticMethod("RemoveListener", [](std::string_view t, Delegate<> cb) { M::RemoveListener(t, cb); })
        .StaticMethod("AddListenerWithString", &M::AddListenerWithString)
        .StaticMethod("RemoveListenerWithString",
                      [](std::string_view t, Delegate<std::string> cb) { M::RemoveListenerWithString(t, cb); })
        .StaticMethod("AddListenerWithFloat", &M::AddListenerWithFloat)
        .StaticMethod("RemoveListenerWithFloat",
                      [](std::string_view t, Delegate<float> cb) { M::RemoveListenerWithFloat(t, cb); })
        .StaticMethod("AddListenerWithInt", &M::AddListenerWithInt)
        .StaticMethod("RemoveListenerWithInt",
                      [](std::string_view t, Delegate<int> cb) { M::RemoveListenerWithInt(t, cb); });
}

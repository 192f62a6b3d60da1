#pragma once
// The scripts' entry to the typed messenger: each operation forwards to Messenger with the
// matching argument type, and Lua functions become listeners (removing one with the same
// function that added it works). Broadcasts use the messenger's default mode. The signature
// rules hold across scripts and components: an event type used with string listeners accepts
// only string listeners from scripts too.
#include <string>
#include <string_view>

#include "engine/reflect/Delegate.h"

namespace engine {
class TypeRegistry;
}

class LuaMessenger {
public:
    static void Broadcast(std::string_view eventType);
    static void Broadcast(std::string_view eventType, std::string arg1);
    static void BroadcastWithFloat(std::string_view eventType, float arg1);
    static void BroadcastWithInt(std::string_view eventType, int arg1);

    static void AddListener(std::string_view eventType, engine::Delegate<> callback);
    static void RemoveListener(std::string_view eventType, const engine::Delegate<>& callback);
    static void AddListenerWithString(std::string_view eventType, engine::Delegate<std::string> callback);
    static void RemoveListenerWithString(std::string_view eventType, const engine::Delegate<std::string>& callback);
    static void AddListenerWithFloat(std::string_view eventType, engine::Delegate<float> callback);
    static void RemoveListenerWithFloat(std::string_view eventType, const engine::Delegate<float>& callback);
    static void AddListenerWithInt(std::string_view eventType, engine::Delegate<int> callback);
    static void RemoveListenerWithInt(std::string_view eventType, const engine::Delegate<int>& callback);

    // Scripts reach it as the static class "LuaMessenger".
    static void Register(engine::TypeRegistry& registry);
};

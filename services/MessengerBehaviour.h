#pragma once
// Broadcasts on the typed messenger from a scene: animation events and controls call these
// methods by name, with the event type and arguments set in the scene.
#include <string>

#include "engine/core/Component.h"

class MessengerBehaviour : public engine::Component {
    SPROUT_OBJECT(MessengerBehaviour, engine::Component)
public:
    std::string eventType;
    std::string stringArg;
    double doubleArg = 0;

    void Broadcast();                   // eventType, no argument
    void Broadcast(std::string arg);    // eventType with a string
    void Broadcast(double arg);         // eventType with a double
    void BroadcastWithString();         // eventType with stringArg
    void BroadcastWithString(std::string type);
    void BroadcastWithString(std::string type, std::string arg);
    void BroadcastWithDouble();         // eventType with doubleArg

    static void Reflect(engine::TypeBuilder<MessengerBehaviour>& t);
};

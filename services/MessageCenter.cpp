/*
 * Delivers a message to the listeners registered under its name, one after another, within the
 * sender's call. Init connects it to Message's dispatcher, and both SendMessage forms end in
 * DoMessageDispatcher. Each name's list is held by shared_ptr, so a dispatch can finish on a list
 * that has already left the map.
 */
#include "services/MessageCenter.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"

// Listeners added before this call are dropped.
void MessageCenter::Init() {
    dicMsgEvents.clear();
    Message::SetDispatcher([](Message& m) { MessageCenter::Instance().SendMessage(m); });
}

void MessageCenter::AddListener(std::string_view messageName, MessageEvent messageEvent) {
    auto it = dicMsgEvents.find(messageName);
    if (it == dicMsgEvents.end()) it = dicMsgEvents.emplace(std::string(messageName), std::make_shared<List>()).first;
    List& list = *it->second;
    if (std::find(list.begin(), list.end(), messageEvent) == list.end()) list.push_back(std::move(messageEvent));
}

void MessageCenter::RemoveListener(std::string_view messageName, const MessageEvent& messageEvent) {
    auto it = dicMsgEvents.find(messageName);
    if (it == dicMsgEvents.end()) return;
    List& list = *it->second;
    auto found = std::find(list.begin(), list.end(), messageEvent);
    if (found == list.end()) return;
    list.erase(found);
    // The name goes with its last listener. If that happens during a dispatch, a listener added
    // afterwards lands in a new list and is not called by that dispatch.
    if (list.empty()) dicMsgEvents.erase(it);
}

// Clears the map but not the lists themselves, so a dispatch in progress still calls the rest of
// its listeners.
void MessageCenter::RemoveAllListener() { dicMsgEvents.clear(); }

void MessageCenter::SendMessage(std::string name, engine::Value sender, engine::Value content,
                                const std::vector<engine::Value>& dicParams) {
    // The message lives only for this call, so listeners must not keep the pointer they are given.
    Message message(std::move(name), std::move(sender), std::move(content), dicParams);
    DoMessageDispatcher(message);
}

// A listener that throws ends the walk, and the error reaches the sender.
void MessageCenter::DoMessageDispatcher(Message& message) {
    auto it = dicMsgEvents.find(message.Name());
    if (it == dicMsgEvents.end()) return;
    std::shared_ptr<List> list = it->second;  // stays valid if a listener removes the name
    // The size is read again each round: with A and B in the list, if A adds C the size becomes 3
    // and C runs at i = 2.
    for (size_t i = 0; i < list->size(); ++i) {
        MessageEvent ev = (*list)[i];  // a copy: the listener may change the list
        // AddListener accepts an empty delegate, so it is skipped here.
        if (ev) ev(&message);
    }
}

size_t MessageCenter::ListenerCount(std::string_view messageName) const {
    auto it = dicMsgEvents.find(messageName);
    return it == dicMsgEvents.end() ? 0 : it->second->size();
}

void MessageCenter::Register(engine::TypeRegistry& registry) {
    using engine::Value;
    registry.Static("MessageCenter")
        .StaticMethod("AddListener",
                      [](std::string name, MessageEvent ev) { Instance().AddListener(name, std::move(ev)); })
        .StaticMethod("RemoveListener", [](std::string name, MessageEvent ev) { Instance().RemoveListener(name, ev); })
        .StaticMethod("RemoveAllListener", [] { Instance().RemoveAllListener(); })
        .StaticMethod("SendMessage", [](Message* m) {
            // A script may pass no message; it is dropped here, before the pointer is turned into
            // a reference.
            if (m) Instance().SendMessage(*m);
        })
        .StaticMethod(
            "SendMessage",
            [](std::string name, Value sender, Value content, std::vector<Value> dicParams) {
                Instance().SendMessage(std::move(name), std::move(sender), std::move(content), dicParams);
            },
            engine::Optional{3});
}

#pragma once
// Named messages to listeners by message name; process-wide.
// A listener is added once per name; dispatch walks the name's live list in order, so a
// listener added during a dispatch is called by it and one removed before its turn is not.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "boot/Singleton.h"
#include "services/MessageEvent.h"
#include "services/StringMap.h"

namespace engine {
class TypeRegistry;
}

class MessageCenter : public Singleton<MessageCenter> {
public:
    using List = std::vector<MessageEvent>;

    void Init() override;
    void AddListener(std::string_view messageName, MessageEvent messageEvent);
    void RemoveListener(std::string_view messageName, const MessageEvent& messageEvent);
    void RemoveAllListener();
    void SendMessage(Message& message) { DoMessageDispatcher(message); }
    void SendMessage(std::string name, engine::Value sender, engine::Value content,
                     const std::vector<engine::Value>& dicParams = {});
    void DoMessageDispatcher(Message& message);

    size_t ListenerCount(std::string_view messageName) const;

    // Scripts reach it as a static class.
    static void Register(engine::TypeRegistry& registry);

private:
    StringMap<std::shared_ptr<List>> dicMsgEvents;
};

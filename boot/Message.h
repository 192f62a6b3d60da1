#pragma once
// A named message with a sender, a content object and a string-keyed data dictionary (made on
// first write). Enumerates as its key/value pairs. Send() dispatches it through the message
// centre (services/MessageCenter installs itself as the dispatcher when it starts; before that
// nobody can be listening, and Send does nothing). It lives at the bottom of the shell so that
// lower subsystems can build and hand out messages too (HttpLoader's results).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/Value.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Message : public engine::Object {
    SPROUT_OBJECT(Message, engine::Object)
public:
    Message() = default;
    // Copies the entries of every element of dicParams that is a string -> object dictionary,
    // in order (later keys replace earlier ones); any other element is skipped with a warning.
    Message(std::string name, engine::Value sender, engine::Value content,
            const std::vector<engine::Value>& dicParams = {});
    // Name, sender, content and every data entry.
    Message(const Message& message);
    Message& operator=(const Message&) = delete;

    const std::string& Name() const { return GetName(); }
    void SetMessageName(std::string name) { SetName(std::move(name)); }
    const engine::Value& Sender() const { return sender_; }
    void SetSender(engine::Value v) { sender_ = std::move(v); }
    const engine::Value& Content() const { return content_; }
    void SetContent(engine::Value v) { content_ = std::move(v); }

    // The value under key; nil when absent or when there is no data.
    engine::Value operator[](std::string_view key) const { return Get(key); }
    engine::Value Get(std::string_view key) const;
    // Adds or replaces.
    void Set(const std::string& key, engine::Value value);
    void Add(const std::string& key, engine::Value value) { Set(key, std::move(value)); }
    void Remove(std::string_view key);
    void Send();
    static void SetDispatcher(std::function<void(Message&)> dispatcher);

    engine::ValueMap::const_iterator begin() const;
    engine::ValueMap::const_iterator end() const;
    size_t Count() const { return dicDatas ? dicDatas->size() : 0; }

    static void Reflect(engine::TypeBuilder<Message>& t);

    std::unique_ptr<engine::ValueMap> dicDatas;

private:
    engine::Value sender_;
    engine::Value content_;
};

/*
 * Carries a name, a sender, a content value and optional keyed data from the code that builds a
 * message to one process-wide dispatcher. The constructor merges dictionaries through Set, which
 * creates the map on first use, while Get, Remove and the iterators also work when no map exists.
 * Send passes the message by reference to whatever SetDispatcher last stored, so a receiver works
 * on the sender's own object. Reflect exposes the same operations to scripts.
 */
#include "boot/Message.h"

#include "engine/core/Log.h"
#include "engine/reflect/Marshal.h"
#include "engine/reflect/TypeBuilder.h"

using engine::Value;

namespace {

// An object reports its class name and other values the name of their kind, so the constructor's
// warning tells what was passed.
std::string TypeOf(const Value& v) {
    if (engine::Object* o = v.AsObject()) return o->ClassName();
    return engine::ValueKindName(v.Kind());
}

// One shared empty map, so that begin() and end() of a message without data come from the same
// container and compare equal.
const engine::ValueMap& NoData() {
    static const engine::ValueMap empty;
    return empty;
}

}  // namespace

Message::Message(std::string name, Value sender, Value content, const std::vector<Value>& dicParams)
    : sender_(std::move(sender)), content_(std::move(content)) {
    SetName(std::move(name));
    for (const Value& p : dicParams) {
        const engine::ValueMap* map = p.AsMap();
        if (!map) {
            engine::Log::Warning("Warning: Message dicParam Type Is Not Dictionary. Type: " + TypeOf(p));
            continue;
        }
        for (const auto& [key, value] : *map) Set(key, value);
    }
}

// The map is held by unique_ptr, so it is cloned: a later Set on either message leaves the other's
// entries alone.
Message::Message(const Message& message) : engine::Object(), sender_(message.sender_), content_(message.content_) {
    SetName(message.GetName());
    if (message.dicDatas) dicDatas = std::make_unique<engine::ValueMap>(*message.dicDatas);
}

Value Message::Get(std::string_view key) const {
    if (!dicDatas) return {};
    auto it = dicDatas->find(std::string(key));
    return it == dicDatas->end() ? Value() : it->second;
}

void Message::Set(const std::string& key, Value value) {
    if (!dicDatas) dicDatas = std::make_unique<engine::ValueMap>();
    (*dicDatas)[key] = std::move(value);
}

void Message::Remove(std::string_view key) {
    if (dicDatas) dicDatas->erase(std::string(key));
}

namespace {
// Built on first use, so SetDispatcher works even when called during static initialization.
std::function<void(Message&)>& Dispatcher() {
    static std::function<void(Message&)> dispatcher;
    return dispatcher;
}
}  // namespace

void Message::SetDispatcher(std::function<void(Message&)> dispatcher) { Dispatcher() = std::move(dispatcher); }

void Message::Send() {
    if (auto& d = Dispatcher()) d(*this);
}

// Don't make the first Set between begin() and end(): one iterator would belong to NoData() and
// the other to the new map.
engine::ValueMap::const_iterator Message::begin() const { return dicDatas ? dicDatas->cbegin() : NoData().cbegin(); }
engine::ValueMap::const_iterator Message::end() const { return dicDatas ? dicDatas->cend() : NoData().cend(); }

void Message::Reflect(engine::TypeBuilder<Message>& t) {
    t.Base<engine::Object>()
        .StaticMethod("New",
                      [](std::string name, Value sender, Value content, std::vector<Value> dicParams) {
                          return std::make_shared<Message>(std::move(name), std::move(sender), std::move(content),
                                                           dicParams);
                      },
                      engine::Optional{4})
        .Property("Name", [](Message* m) { return m->Name(); }, [](Message* m, std::string n) { m->SetMessageName(n); })
        .Property("Sender", [](Message* m) { return m->Sender(); }, [](Message* m, Value v) { m->SetSender(v); })
        .Property("Content", [](Message* m) { return m->Content(); }, [](Message* m, Value v) { m->SetContent(v); })
        .Method("Get", [](Message* m, std::string key) { return m->Get(key); })
        .Method("Set", [](Message* m, std::string key, Value v) { m->Set(key, std::move(v)); })
        .Method("Add", [](Message* m, std::string key, Value v) { m->Add(key, std::move(v)); })
        .Method("Remove", [](Message* m, std::string key) { m->Remove(key); })
        .Method("Send", [](Message* m) { m->Send(); });
}
